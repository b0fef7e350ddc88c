// Event delivery: the queue from any thread to the user-interface thread, synchronous delivery,
// the offer to the frames and to the modules.
#include <exception>

#include "Common/LogHelper.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/MessageQueue.h"
#include "Tessel/core/Manager.h"
#include "Tessel/core/Tessel.h"

namespace {

// What counts as a slow event for the timing log, waiting and running together.
const DWORD kSlowEventMs = 200;

}  // namespace

BOOL Tessel::PostData(HWND target, const DataPtr& data) {
  HWND window = hiddenWindow_.load();
  if (!window || !::IsWindow(window)) return 0;
  queue_.Push(Core::QueueEntry{target, GetTickCount(), data});
  // One drain message waits in the window's queue at a time: what is posted after it (an exit
  // request) is not behind one drain per event.
  if (drainPosted_.exchange(true)) return TRUE;
  return PostMessageW(window, kMsgDrainQueue, 0, 0);
}

BOOL Tessel::PostDataToSelf(const DataPtr& data) { return PostData(hiddenWindow_.load(), data); }

LRESULT Tessel::PerformData(HWND target, SmartData::IData* data, int* answer) {
  if (!data) return 0;
  const int type = data->GetType();
  try {
    if (!::IsWindow(target)) return 0;
    // The core's own events take one pass through the hidden window: on its thread they are
    // delivered here, not sent to it again.
    if (target == m_hWnd && GetWindowThreadProcessId(m_hWnd, nullptr) == GetCurrentThreadId()) {
      LRESULT result = 0;
      DeliverEvent(m_hWnd, static_cast<UINT>(type), reinterpret_cast<WPARAM>(data), reinterpret_cast<LPARAM>(answer),
                   result);
      return result;
    }
    return SendMessageW(target, static_cast<UINT>(type), reinterpret_cast<WPARAM>(data),
                        reinterpret_cast<LPARAM>(answer));
  } catch (const std::exception& e) {
    CLogHelper::Log(8, L"Tessel::PerformData()", L"Exceiption  %s type=%d", e.what(), type);
  } catch (...) {
    CLogHelper::Log(8, L"Tessel::PerformData()", L"Exceiption UNKNOW type=%d", type);
  }
  return 0;
}

LRESULT Tessel::PerformDataTo(HWND target, SmartData::IData* data) {
  int answer = 0;
  return PerformData(target, data, &answer);
}

LRESULT Tessel::PerformDataToSelf(SmartData::IData* data) { return PerformDataTo(m_hWnd, data); }

LRESULT Tessel::BroadcastData(SmartData::IData* data, int* answer) {
  *answer = 0;
  // A copy: frames register and unregister while they handle the event. A frame destroyed
  // meanwhile answers nothing (its handle is never reused) and the walk goes on.
  const std::set<HWND> frames = frames_;
  LRESULT result = 0;
  for (HWND frame : frames) {
    result = SendMessageW(frame, static_cast<UINT>(data->GetType()), reinterpret_cast<WPARAM>(data),
                          reinterpret_cast<LPARAM>(answer));
    if (*answer != 0) break;
  }
  return result;
}

// The modules newest first; the registry's managers answer where the first of them stands in
// that walk (they are made together), each module that takes window messages where it stands.
BOOL Tessel::OfferToManagers(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (state_.load() == kOffline) return FALSE;
  bool registryAsked = false;
  for (Manager* manager = Manager::Head(nullptr); manager; manager = manager->Next()) {
    if (!manager->IsRegistered()) {
      if (manager->ProcessWindowMessage(window, message, wParam, lParam, result, 0)) return TRUE;
      continue;
    }
    if (registryAsked || !wParam) continue;
    registryAsked = true;
    if (events_.Run(static_cast<int>(message), Core::EventRegistry::Stage::kManagers,
                    reinterpret_cast<SmartData::IData*>(wParam), result)) {
      if (auto* answer = reinterpret_cast<int*>(lParam)) *answer = 1;
      return TRUE;
    }
  }
  return FALSE;
}

// A pass handles at most kEventsPerPass events and posts the next pass behind the messages that
// came meanwhile.
void Tessel::OnMsgrMsg() {
  drainPosted_.store(false);
  Core::QueueEntry entry;
  for (int handled = 0; handled < kEventsPerPass; ++handled) {
    if (!queue_.Take(entry)) return;
    traffic_.Taken(entry.data.get());
    const DWORD started = GetTickCount();
    int answer = 0;
    PerformData(entry.target, entry.data.get(), &answer);
    if (eventTimingLog_ && GetTickCount() - entry.enqueueTime > kSlowEventMs) LogSlowEvent(entry, started);
  }
  if (queue_.Size() != 0 && !drainPosted_.exchange(true)) PostMessageW(m_hWnd, kMsgDrainQueue, 0, 0);
}

void Tessel::LogSlowEvent(const Core::QueueEntry& entry, DWORD started) {
  const DWORD now = GetTickCount();
  CLogHelper::Log(2, L"Tessel::OnMsgrMsg", L"process time span: w=%d/p=%d ms, cmd=%ls, qnum: %d",
                  static_cast<int>(now - entry.enqueueTime), static_cast<int>(now - started), entry.data->GetName(),
                  static_cast<int>(queue_.Size()));
}

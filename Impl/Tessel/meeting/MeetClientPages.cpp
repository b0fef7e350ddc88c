// The pages of the meeting window: offered every received media packet and every meeting event
// the window leaves; and the hand-over of events from worker threads to the window.
#include <vector>

#include "Platform/user/MessageQueue.h"
#include "Platform/user/Window.h"
#include "Tessel/meeting/MeetClient.h"

namespace MEET {

void CMeetClient::AddProcessor(IConfProcessor* page) {
  std::lock_guard<std::mutex> guard(processorsLock_);
  processors_.insert(page);
}

void CMeetClient::RemoveProcessor(IConfProcessor* page) {
  std::lock_guard<std::mutex> guard(processorsLock_);
  processors_.erase(page);
}

std::vector<IConfProcessor*> CMeetClient::Processors() const {
  std::lock_guard<std::mutex> guard(processorsLock_);
  return std::vector<IConfProcessor*>(processors_.begin(), processors_.end());
}

void CMeetClient::DispatchAudio(const char* packet, int len, int* handled) {
  std::lock_guard<std::mutex> guard(processorsLock_);
  for (IConfProcessor* page : processors_) {
    page->OnAudioPacket(packet, len, handled);
    if (*handled) return;
  }
}

void CMeetClient::DispatchVideo(const char* packet, int len, int* handled) {
  std::lock_guard<std::mutex> guard(processorsLock_);
  for (IConfProcessor* page : processors_) {
    page->OnVideoPacket(packet, len, handled);
    if (*handled) return;
  }
}

void CMeetClient::OnFilteredVideo(int /*sourceId*/, const char* packet, int len) {
  int handled = 0;
  DispatchVideo(packet, len, &handled);
}

LRESULT CMeetClient::BroadcastEvent(SmartData::IData* event, int* handled) {
  std::vector<HWND> windows;
  {
    // Only the collection is guarded: a page may add or remove pages while it handles the event.
    std::lock_guard<std::mutex> guard(processorsLock_);
    for (IConfProcessor* page : processors_) {
      const HWND window = page->GetHwnd();
      if (::IsWindow(window)) windows.push_back(window);
    }
  }
  *handled = 0;
  for (HWND window : windows) {
    const LRESULT result = ::SendMessageW(window, static_cast<UINT>(event->GetType()), reinterpret_cast<WPARAM>(event),
                                          reinterpret_cast<LPARAM>(handled));
    if (*handled) return result;
  }
  return 0;
}

BOOL CMeetClient::PostData(const EventPtr& event) { return PostToWindow(GetNotifyWindow(), event); }

}  // namespace MEET

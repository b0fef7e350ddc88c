// Pen mode of the document control: "CMD_MODE" switches the pen tablet on through a reload of
// the pen library on the task engine, while a small progress window shows; the library's answer
// (UI::PenDetected) turns pen mode on or off for every document control of the share page and
// shows its status. Switching off needs no library call.
#include <atomic>
#include <map>

#include "Common/LanguageTable.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/meeting/CTask_ReloadPen.h"
#include "Tessel/ui/meeting/MeetShareContainer.h"
#include "Tessel/ui/meeting/MeetShareDocCtrl.h"
#include "Tessel/ui/meeting/NVSplashMini.h"

namespace {

typedef UI::PenDetectedT<UI::UiData> PenDetected;

const uint32_t kMouseMode = 0xE1000020u;
// The progress window's lifetime; the wait for the reload ends with it at the latest.
const int kProgressSeconds = 240;

const wchar_t* StatusKey(uint32_t status) {
  static const std::map<uint32_t, const wchar_t*> keys = {
      {0, L"ERROR_HCT_SUCCESS"},
      {0xE1000000u, L"ERROR_HCT_GENERALERROR"},
      {0xE1000001u, L"ERROR_HCT_INVALIDPARAM"},
      {0xE1000002u, L"ERROR_HCT_UNABLETOOPENPORT"},
      {0xE1000003u, L"ERROR_HCT_SERVERNOTRESPONDING"},
      {0xE1000004u, L"ERROR_HCT_PORTALREADYOPEN"},
      {0xE1000005u, L"ERROR_HCT_INSUFFICIENTBUFFERSIZE"},
      {0xE1000006u, L"ERROR_HCT_UNSUPPORTEDDEVICEFOUND"},
      {0xE10000FFu, L"ERROR_HCT_UNSUPPORTEDDEVICEFOUND"},
      {0xE1000007u, L"ERROR_HCT_MNTINRECING"},
      {0xE1000008u, L"ERROR_HCT_USERCANCELED"},
      {0xE1000009u, L"ERROR_HCT_NOTINITIALIZED"},
      {kMouseMode, L"ERROR_HCT_MOUSEMODE"},
      {0xE1000040u, L"ERROR_HCT_NOMOREEVENTS"},
      {0xE1000081u, L"IDT_WRN_HARDWARENOTDETECTED"},
  };
  const auto found = keys.find(status);
  return found == keys.end() ? nullptr : found->second;
}

// Runs the window's messages until the reload's own 2025 reaches its progress window, the
// reload is done, the quit message comes (put back for the loop outside) or the progress
// window's lifetime has passed; false after the time-out.
bool WaitForReload(HWND progress, const std::atomic<bool>& done) {
  const uint64_t until = Platform::GetClock().NowMs() + kProgressSeconds * 1000ull;
  // Wakes the wait once a second, so the time-out is seen without other messages.
  const UINT_PTR timer = SetTimer(nullptr, 0, 1000, nullptr);
  bool inTime = true;
  MSG msg;
  while (!done.load()) {
    if (Platform::GetClock().NowMs() >= until) {
      inTime = false;
      break;
    }
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (msg.message == CNVSplashMini::kMsgStopped && msg.hwnd == progress) break;
  }
  KillTimer(nullptr, timer);
  return inTime;
}

}  // namespace

std::wstring CMeetShareDocCtrl::PenStatusText(uint32_t status) {
  const wchar_t* key = StatusKey(status);
  return key ? GetLanguageTable().GetText(key) : std::wstring();
}

// While a reload runs, the mode stays as it is; the loop keeps the meeting window answering.
void CMeetShareDocCtrl::TogglePen() {
  if (pendingReload_) return;
  if (penMode_) {
    PenDetected off;
    off.detected = false;
    off.status = kMouseMode;
    Tessel::Instance()->PerformDataTo(m_hWnd, &off);
    return;
  }
  CNVSplashMini progress;
  progress.Create(m_hWnd, kProgressSeconds, GetLanguageTable().GetText(L"MSG_LOADING_PEN"), CNVSplashMini::kCentredMode);
  auto* task = new ReloadPenTask();
  task->Init(m_hWnd, progress.m_hWnd);
  const std::shared_ptr<std::atomic<bool>> done = task->Done();
  pendingReload_ = task->id;
  task->Execute(0);
  // A reload that never answers must not keep the switch locked.
  if (!WaitForReload(progress.m_hWnd, *done)) pendingReload_ = 0;
}

void CMeetShareDocCtrl::OnPenDetected(const PenDetected& detected) {
  const std::wstring text = PenStatusText(detected.status);
  if (!text.empty()) MsgrMgr::Instance()->ShowNotify(text, 3);
  if (owner_) owner_->SetPenMode(detected.detected);
  if (detected.detected) {
    SetProfile(L"pen", L"true");
    SetProfile(L"line", L"1");
  } else {
    SetProfile(L"pen", L"false");
    SetProfile(L"line", std::to_wstring(lineTool_));
  }
}

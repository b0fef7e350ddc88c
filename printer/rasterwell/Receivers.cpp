#include "printer/rasterwell/Receivers.h"

#include "Platform/kernel/CodePages.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Window.h"

const wchar_t kClassroomReceiver[] = L"WQ-PD Classroom";
const wchar_t kAssistantReceiver[] = L"WQ-PD Assistant";

bool NotifyReceiverWindow(const wchar_t* className, const std::wstring& path, HWND sender) {
  // By class only: any program may title a window "WQ-PD Classroom", and printed pages go to no
  // window but the receiver's.
  HWND receiver = FindWindowW(className, nullptr);
  if (!receiver) return false;
  std::string text = Platform::WideToUtf8(path);
  COPYDATASTRUCT copy{};
  copy.dwData = 0;
  copy.cbData = static_cast<DWORD>(text.size() + 1);
  copy.lpData = &text[0];
  SendMessageW(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&copy));
  return true;
}

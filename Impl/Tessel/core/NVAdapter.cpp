#include "Tessel/core/NVAdapter.h"

#include <boost/make_shared.hpp>

#include <cstring>

#include "Common/LibUser32.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiMeetEvents.h"

namespace {

const wchar_t kClassName[] = L"WQ-PD Classroom";
const DWORD kStyle = 0x06CF0000;
const DWORD kExStyle = 0x40100;
const ULONG_PTR kFromPrinter = 0;
const ULONG_PTR kFromConverter = 1001;
const int kMeetingFrameKind = 1004;

void RegisterAdapterClass(WNDPROC proc) {
  WNDCLASSEXW existing{};
  if (GetClassInfoExW(nullptr, kClassName, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);
}

bool HasDotComponent(const std::wstring& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of(L"/\\", start);
    if (end == std::wstring::npos) end = path.size();
    const std::wstring part = path.substr(start, end - start);
    if (part == L"." || part == L"..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

NVAdapter& NVAdapter::Object() {
  static NVAdapter adapter;
  return adapter;
}

NVAdapter* NVAdapter::Instance() {
  NVAdapter& adapter = Object();
  if (!IsWindow(adapter.window_)) adapter.Create();
  return &adapter;
}

// The window's messages arrive while it is being created, before Instance could hand it out.
LRESULT CALLBACK NVAdapter::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Object().ProcessWindowMessage(window, message, wParam, lParam);
}

NVAdapter::~NVAdapter() {
  if (IsWindow(window_)) DestroyWindow(window_);
}

void NVAdapter::Create() {
  RegisterAdapterClass(&NVAdapter::WindowProc);
  window_ = CreateWindowExW(kExStyle, kClassName, nullptr, kStyle, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

LRESULT NVAdapter::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // The printer's helper may run at a lower integrity level: let its WM_COPYDATA in.
      CLibUser32 user32;
      if (user32.HasChangeWindowMessageFilter()) user32.ChangeWindowMessageFilter(WM_COPYDATA, 1);
      return 0;
    }
    case WM_DESTROY:
      return 0;
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

bool NVAdapter::IsReceivableFile(const std::wstring& path) {
  if (path.empty() || path[0] != L'/' || HasDotComponent(path)) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  const std::wstring folder = GetTempFolder();
  return !folder.empty() && path.compare(0, folder.size(), folder) == 0;
}

void NVAdapter::AddCallback(NVAdapterCallback* callback) {
  if (!callback) return;
  std::lock_guard<std::mutex> guard(receiversLock_);
  receivers_.push_back(callback);
}

void NVAdapter::RemoveCallback(NVAdapterCallback* callback) {
  NVAdapter& adapter = Object();
  std::lock_guard<std::mutex> guard(adapter.receiversLock_);
  auto& receivers = adapter.receivers_;
  for (auto it = receivers.begin(); it != receivers.end();) {
    it = *it == callback ? receivers.erase(it) : it + 1;
  }
}

// The receiver is called under the lock, so that it cannot be removed and destroyed meanwhile.
bool NVAdapter::OfferToReceivers(const std::wstring& path) {
  std::lock_guard<std::mutex> guard(receiversLock_);
  for (NVAdapterCallback* receiver : receivers_) {
    if (!receiver->WaitsForFile(path)) continue;
    receiver->OnFileReceived(path);
    return true;
  }
  return false;
}

LRESULT NVAdapter::OnCopyData(const COPYDATASTRUCT* copy) {
  if (!copy || (copy->dwData != kFromPrinter && copy->dwData != kFromConverter)) return 0;
  if (!copy->lpData || copy->cbData == 0) return 0;
  const char* text = static_cast<const char*>(copy->lpData);
  const std::wstring path = Platform::Utf8ToWide(std::string(text, strnlen(text, copy->cbData)));
  if (!IsReceivableFile(path)) {
    CLogHelper::Log(1, L"NVAdapter::OnCopyData()", L"refused: %ls", path.c_str());
    return 0;
  }
  if (OfferToReceivers(path)) return 0;
  if (callback_) {
    callback_->OnFileReceived(path);
    return 0;
  }
  // No task waits for a file: the open meeting shows it, after the sender's call has returned.
  Tessel* core = Tessel::Instance();
  HWND meeting = core->QueryFrame(kMeetingFrameKind, 0, 0, nullptr);
  if (!meeting) return 0;
  auto event = boost::make_shared<UI::ImageFileT<UI::UiData>>();
  event->path = path;
  event->name = GetFileNameFromPath(path.c_str());
  core->PostData(meeting, event);
  return 0;
}

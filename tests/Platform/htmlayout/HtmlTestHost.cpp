#include "HtmlTestHost.h"

#include <mutex>

#include "Platform/htmlayout/Behavior.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"

namespace {

HMODULE Library() {
  static HMODULE module = LoadLibraryW((Platform::Utf8ToWide(TestEnv::BinDir()) + L"/EngineTestRes.dll").c_str());
  return module;
}

const wchar_t kViewClass[] = L"HtmlTestView";
const wchar_t kControlClass[] = L"HtmlTestControl";

void RegisterClasses(WNDPROC viewProc) {
  static std::once_flag once;
  std::call_once(once, [viewProc] {
    WNDCLASSEXW view{};
    view.cbSize = sizeof view;
    view.lpfnWndProc = viewProc;
    view.lpszClassName = kViewClass;
    RegisterClassExW(&view);
    WNDCLASSEXW control{};
    control.cbSize = sizeof control;
    control.lpfnWndProc = &DefWindowProcW;
    control.lpszClassName = kControlClass;
    RegisterClassExW(&control);
  });
}

std::wstring IdOf(HELEMENT he) { return he ? htmlayout::dom::element(he).attribute("id") : L"(none)"; }

}  // namespace

std::string HtmlTestHost::Resource(const std::wstring& name, const std::wstring& type) {
  HRSRC found = FindResourceW(Library(), name.c_str(), type.c_str());
  if (!found) return std::string();
  return std::string(static_cast<const char*>(LockResource(LoadResource(Library(), found))), SizeofResource(Library(), found));
}

HtmlTestHost::HtmlTestHost() : event_handler(HANDLE_BEHAVIOR_EVENT) {
  RegisterClasses(&ViewProc);
  window = CreateWindowExW(0, kViewClass, L"", WS_POPUP, 0, 0, 320, 480, nullptr, nullptr, nullptr, this);
  HTMLayoutSetCallback(window, &Notify, this);
  attach_window(window);
}

HtmlTestHost::~HtmlTestHost() {
  if (IsWindow(window)) DestroyWindow(window);
}

bool HtmlTestHost::LoadPage(const wchar_t* name) {
  std::wstring file = name;
  size_t dot = file.rfind(L'.');
  std::string bytes = Resource(file.substr(0, dot), file.substr(dot + 1));
  if (bytes.empty()) return false;
  return HTMLayoutLoadHtml(window, reinterpret_cast<LPCBYTE>(bytes.data()), static_cast<UINT>(bytes.size())) != FALSE;
}

htmlayout::dom::element HtmlTestHost::ById(const char* id) const { return Root().find_first("[id='%s']", id); }

std::vector<RecordedEvent> HtmlTestHost::EventsOf(UINT code) const {
  std::vector<RecordedEvent> out;
  for (const RecordedEvent& e : events) {
    if ((e.cmd & ~(SINKING | HANDLED)) == code) out.push_back(e);
  }
  return out;
}

BOOL HtmlTestHost::handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS& params) {
  if (!(params.cmd & SINKING)) events.push_back({params.cmd, IdOf(params.heTarget), IdOf(params.he)});
  return FALSE;
}

LRESULT CALLBACK HtmlTestHost::Notify(UINT msg, WPARAM, LPARAM lParam, LPVOID param) {
  if (msg != WM_NOTIFY) return 0;
  return static_cast<HtmlTestHost*>(param)->OnNotify(reinterpret_cast<NMHDR*>(lParam));
}

LRESULT HtmlTestHost::OnNotify(NMHDR* header) {
  notifications.push_back(header->code);
  switch (header->code) {
    case HLN_LOAD_DATA: {
      auto* request = reinterpret_cast<LPNMHL_LOAD_DATA>(header);
      std::wstring url = request->uri;
      requested.push_back(url);
      std::wstring name = url.substr(url.find_last_of(L"/\\") == std::wstring::npos ? 0 : url.find_last_of(L"/\\") + 1);
      size_t dot = name.rfind(L'.');
      if (dot == std::wstring::npos) return LOAD_OK;
      std::string bytes = Resource(name.substr(0, dot), name.substr(dot + 1));
      if (!bytes.empty()) {
        HTMLayoutDataReady(window, request->uri, reinterpret_cast<LPBYTE>(bytes.data()), static_cast<DWORD>(bytes.size()));
      }
      return LOAD_OK;
    }
    case HLN_ATTACH_BEHAVIOR:
      htmlayout::behavior::handle(reinterpret_cast<LPNMHL_ATTACH_BEHAVIOR>(header));
      return 0;
    case HLN_CREATE_CONTROL: {
      auto* request = reinterpret_cast<LPNMHL_CREATE_CONTROL>(header);
      if (IdOf(request->helement) != L"CTRL_VIDEO") return 0;
      controlParent = request->inHwndParent;
      createdControl = CreateWindowExW(0, kControlClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, request->inHwndParent,
                                       nullptr, nullptr, nullptr);
      request->outControlHwnd = createdControl;
      return 0;
    }
    case HLN_DESTROY_CONTROL: {
      auto* request = reinterpret_cast<LPNMHL_DESTROY_CONTROL>(header);
      destroyedControls.push_back(IdOf(request->helement));
      if (keepControlOnDestroy) request->inoutControlHwnd = nullptr;
      return 0;
    }
    default:
      return 0;
  }
}

LRESULT CALLBACK HtmlTestHost::ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* host = reinterpret_cast<HtmlTestHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_HTMLCOMMAND && host) {
    auto* record = reinterpret_cast<HtmlCommandRecord*>(lParam);
    host->commands.push_back({wParam, record->id, record->window, record->element});
    return 0;
  }
  return HTMLayoutProc(hwnd, msg, wParam, lParam);
}

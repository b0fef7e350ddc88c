#include "Platform/htmlayout/Dialog.h"

#include "Platform/htmlayout/ResourceHost.h"

#include <cwctype>
#include <mutex>

#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Platform/htmlayout/WindowApi.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Shell.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/MessageLoop.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"

namespace htmlayout {

struct DialogWindow {
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      static_cast<dialog*>(create->lpCreateParams)->hwnd = hwnd;
    }
    auto* self = reinterpret_cast<dialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    BOOL handled = FALSE;
    LRESULT result = HTMLayoutProcND(hwnd, msg, wParam, lParam, &handled);
    if (handled) return result;
    if (self) {
      switch (msg) {
        case WM_CREATE:
          self->OnCreate();
          return 0;
        case WM_CLOSE:
          Close(self);
          return 0;
        case WM_DESTROY:
          self->detach_window(hwnd);
          break;
        case WM_NCDESTROY:
          self->hwnd = nullptr;
          SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
          break;
        default:
          break;
      }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }

  // The owner comes back before the dialog goes, so the focus has somewhere to return.
  static void Close(dialog* self) {
    HWND rootOwner = self->owner ? GetAncestor(self->owner, GA_ROOT) : nullptr;
    if (rootOwner) {
      EnableWindow(rootOwner, TRUE);
      SetForegroundWindow(rootOwner);
    }
    DestroyWindow(self->hwnd);
  }

  static LPCWSTR ClassName() {
    static const wchar_t kName[] = L"HTMLayoutDialog";
    static std::once_flag registered;
    std::call_once(registered, [] {
      WNDCLASSEXW windowClass{};
      windowClass.cbSize = sizeof windowClass;
      windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
      windowClass.lpfnWndProc = &Proc;
      windowClass.lpszClassName = kName;
      RegisterClassExW(&windowClass);
    });
    return kName;
  }
};

namespace {

struct ButtonName {
  const wchar_t* name;
  unsigned code;
  bool collect;
};

const ButtonName kButtons[] = {
    {L"ok", 1, true},     {L"cancel", 2, false}, {L"abort", 3, false}, {L"retry", 4, true}, {L"ignore", 5, false},
    {L"yes", 6, true},    {L"no", 7, false},     {L"close", 8, false}, {L"help", 9, false},
};

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}


}  // namespace

dialog::dialog(HWND ownerWindow, UINT windowStyle, UINT windowExStyle)
    : event_handler(HANDLE_BEHAVIOR_EVENT | HANDLE_KEY), owner(ownerWindow), style(windowStyle), exStyle(windowExStyle) {}

dialog::~dialog() {
  if (hwnd) DestroyWindow(hwnd);
}

unsigned dialog::show(const BYTE* html, size_t length, named_values* values) {
  html_ = html;
  length_ = length;
  values_ = values;
  result = 2;
  HWND created = CreateWindowExW(exStyle, DialogWindow::ClassName(), L"", style, 0, 0, 0, 0, owner, nullptr, nullptr, this);
  if (!created) return result;
  HWND rootOwner = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  ShowWindow(created, SW_SHOW);
  if (rootOwner) EnableWindow(rootOwner, FALSE);
  Platform::RunModalLoop([created] { return !IsWindow(created); });
  if (rootOwner && !IsWindowEnabled(rootOwner)) {
    EnableWindow(rootOwner, TRUE);
    SetForegroundWindow(rootOwner);
  }
  values_ = nullptr;
  return result;
}

void dialog::use_page_library() {
  resources = WTL::PageLibrary();
  media = WTL::DisplayMediaType();
}

unsigned dialog::show_page(const std::wstring& file, named_values* values) {
  const BYTE* page = nullptr;
  DWORD size = 0;
  if (!WTL::FindPageResource(file, page, size)) return 0;
  use_page_library();
  return show(page, size, values);
}

void dialog::OnCreate() {
  attach_window(hwnd);
  setup_callback(hwnd);
  if (!media.empty()) HTMLayoutSetMediaType(hwnd, media.c_str());
  if (length_) {
    HTMLayoutLoadHtmlEx(hwnd, html_, static_cast<UINT>(length_), base_url.empty() ? nullptr : base_url.c_str());
  } else if (html_) {
    HTMLayoutLoadFile(hwnd, Platform::Utf8ToWide(reinterpret_cast<const char*>(html_)).c_str());
  }
  dom::element root = dom::element::root_element(hwnd);
  dom::element title = root.find_first("title");
  if (title.is_valid()) SetWindowTextW(hwnd, title.text().c_str());
  Place();
  if (values_) set_values(root, *values_);
}

void dialog::Place() {
  const int width = static_cast<int>(HTMLayoutGetMinWidth(hwnd));
  const int height = static_cast<int>(HTMLayoutGetMinHeight(hwnd, static_cast<UINT>(width)));
  RECT area{0, 0, 0, 0};
  if (alignment == 2 && owner) {
    GetWindowRect(owner, &area);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  int x = position.x;
  int y = position.y;
  if (alignment == 1 || (alignment == 2 && owner)) {
    x = area.left + (area.right - area.left - width) / 2;
    y = area.top + (area.bottom - area.top - height) / 2;
  }
  MoveWindow(hwnd, x, y, width, height, FALSE);
}

void dialog::end(unsigned code, bool collect) {
  result = code;
  if (collect && values_) {
    values_->clear();
    get_values(dom::element::root_element(hwnd), *values_);
  }
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

BOOL dialog::handle_event(HELEMENT, BEHAVIOR_EVENT_PARAMS& params) {
  if (params.cmd == HYPERLINK_CLICK) return OpenLink(dom::element(params.heTarget));
  if (params.cmd != BUTTON_CLICK) return FALSE;
  const std::wstring name = Lower(dom::element(params.heTarget).attribute("name"));
  for (const ButtonName& button : kButtons) {
    if (name == button.name) {
      end(button.code, button.collect);
      return TRUE;
    }
  }
  return FALSE;
}

// A dialog's links lead out of it (help, terms, a web page): the desktop opens them, the address
// exactly as the page gives it.
BOOL dialog::OpenLink(const dom::element& link) {
  const std::wstring address = link.attribute("href");
  if (address.empty()) return FALSE;
  open_link(address);
  return TRUE;
}

void dialog::open_link(const std::wstring& address) {
  ShellExecuteW(hwnd, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL dialog::handle_key(HELEMENT, KEY_PARAMS& params) {
  if (params.cmd != KEY_DOWN || (params.key_code != VK_RETURN && params.key_code != VK_ESCAPE)) return FALSE;
  dom::element root = dom::element::root_element(hwnd);
  dom::element button = root.find_first(params.key_code == VK_RETURN ? "[role='default-button']" : "[role='cancel-button']");
  if (!button.is_valid()) return FALSE;
  button.send_event(BUTTON_CLICK, 0, button);
  return TRUE;
}

LRESULT dialog::on_load_data(LPNMHL_LOAD_DATA request) {
  serve_resource(resources, hwnd, request);
  return LOAD_OK;
}

}  // namespace htmlayout

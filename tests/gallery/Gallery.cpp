#include "Gallery.h"

#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Platform/htmlayout/ResourceHost.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Modules.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/User.h"

namespace Gallery {
namespace {

std::vector<Window>& Registry() {
  static std::vector<Window> windows;
  return windows;
}

HMODULE Library() {
  static HMODULE library = LoadLibraryW(L"ResDll.dll");
  return library;
}

const UINT kShootDialog = WM_APP + 1;
const int kSettleSteps = 10;
const int kSettleStepMs = 100;

struct ModalShot {
  std::wstring title;
  const Shot* shot = nullptr;
  const std::function<void(htmlayout::dom::element)>* fill = nullptr;
  bool taken = false;
};

// Inside the dialog's modal loop: the picture of the dialog, then Cancel.
LRESULT CALLBACK ModalHelper(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kShootDialog) return DefWindowProcW(window, message, wParam, lParam);
  auto* request = reinterpret_cast<ModalShot*>(lParam);
  HWND dialog = FindWindowW(nullptr, request->title.c_str());
  if (!dialog) return 0;
  if (*request->fill) {
    htmlayout::dom::element root = htmlayout::dom::element::root_element(dialog);
    (*request->fill)(root);
    root.update();
    // The dialog took its size from the page as it came; the filled page may need more.
    const UINT width = HTMLayoutGetMinWidth(dialog);
    RECT box{};
    GetWindowRect(dialog, &box);
    MoveWindow(dialog, box.left, box.top, static_cast<int>(width),
               static_cast<int>(HTMLayoutGetMinHeight(dialog, width)), FALSE);
  }
  Settle();
  request->taken = (*request->shot)(dialog);
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  return 0;
}

HWND HelperWindow() {
  static HWND helper = [] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = &ModalHelper;
    type.lpszClassName = L"GalleryModalHelper";
    RegisterClassExW(&type);
    return CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }();
  return helper;
}

}  // namespace

Platform::ManualClock& Clock() {
  static Platform::ManualClock clock;
  return clock;
}

void Settle() {
  for (int i = 0; i < kSettleSteps; ++i) {
    Clock().Advance(kSettleStepMs);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

State Shown(std::string name, std::function<HWND()> open) {
  return {std::move(name), [open](const Shot& shot) {
            HWND window = open();
            if (!window) return false;
            Settle();
            const bool taken = IsWindow(window) && shot(window);
            if (IsWindow(window)) DestroyWindow(window);
            Settle();
            return taken;
          }};
}

State Modal(std::string name, std::wstring title, std::function<void()> run,
            std::function<void(htmlayout::dom::element)> fill) {
  return {std::move(name), [title, run, fill](const Shot& shot) {
            ModalShot request{title, &shot, &fill, false};
            PostMessageW(HelperWindow(), kShootDialog, 0, reinterpret_cast<LPARAM>(&request));
            run();
            Settle();
            return request.taken;
          }};
}

bool Register(Window window) {
  Registry().push_back(std::move(window));
  return true;
}

const std::vector<Window>& Windows() { return Registry(); }

HWND OpenPage(const wchar_t* file, int width, int height, const std::function<void(htmlayout::dom::element)>& fill) {
  const std::wstring name(file);
  const size_t dot = name.rfind(L'.');
  HRSRC found = Library() && dot != std::wstring::npos
                    ? FindResourceW(Library(), name.substr(0, dot).c_str(), name.substr(dot + 1).c_str())
                    : nullptr;
  if (!found) return nullptr;
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(Library(), found)));
  return OpenHtml(std::string(bytes, SizeofResource(Library(), found)), width, height, fill);
}

HWND OpenHtml(const std::string& html, int width, int height, const std::function<void(htmlayout::dom::element)>& fill) {
  HWND window = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP, 0, 0, width > 0 ? width : 1,
                                height > 0 ? height : 1, nullptr, nullptr, nullptr, nullptr);
  if (!window) return nullptr;
  HTMLayoutSetCallback(window, &htmlayout::resource_callback, Library());
  if (!WTL::LoadPageHtml(window, reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()), nullptr)) {
    DestroyWindow(window);
    return nullptr;
  }
  htmlayout::dom::element root = htmlayout::dom::element::root_element(window);
  if (fill) fill(root);
  root.update();
  if (width <= 0) width = static_cast<int>(HTMLayoutGetMinWidth(window));
  if (height <= 0) height = static_cast<int>(HTMLayoutGetMinHeight(window, static_cast<UINT>(width)));
  MoveWindow(window, 0, 0, width > 0 ? width : 1, height > 0 ? height : 1, FALSE);
  return window;
}

void SetValue(htmlayout::dom::element root, const char* id, const wchar_t* value) {
  htmlayout::dom::element field = root.find_first("[id='%s']", id);
  if (!field.is_valid()) return;
  if (field.get_element_type() == std::string("textarea")) {
    field.set_text(value);
  } else {
    field.set_value(json::value(value));
  }
}

}  // namespace Gallery

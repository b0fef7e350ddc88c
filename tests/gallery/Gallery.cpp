#include "Gallery.h"

#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/ResourceHost.h"
#include "Platform/kernel/Modules.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/HTMLayoutCtrl.h"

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

}  // namespace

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
  HWND window = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP, 0, 0, width > 0 ? width : 1,
                                height > 0 ? height : 1, nullptr, nullptr, nullptr, nullptr);
  if (!window) return nullptr;
  HTMLayoutSetCallback(window, &htmlayout::resource_callback, Library());
  const auto* bytes = static_cast<LPCBYTE>(LockResource(LoadResource(Library(), found)));
  if (!WTL::LoadPageHtml(window, bytes, SizeofResource(Library(), found), nullptr)) {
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

#include "Platform/htmlayout/Snapshot.h"

#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/user/Paint.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"

namespace Platform {
namespace Html {

bool RenderPageToPng(const PageSnapshot& page, const std::wstring& pngPath) {
  const int width = page.width > 0 ? page.width : 1;
  HWND window = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP, 0, 0, width, page.height > 0 ? page.height : 1,
                                nullptr, nullptr, nullptr, nullptr);
  if (!window) return false;
  if (page.host) HTMLayoutSetCallback(window, page.host, page.hostParam);
  HTMLayoutSetMediaType(window, page.media.c_str());
  bool done = HTMLayoutLoadHtmlEx(window, reinterpret_cast<LPCBYTE>(page.html.data()), static_cast<UINT>(page.html.size()),
                                  page.baseUrl.empty() ? nullptr : page.baseUrl.c_str()) != FALSE;
  if (done && page.height <= 0) {
    const UINT height = HTMLayoutGetMinHeight(window, static_cast<UINT>(width));
    MoveWindow(window, 0, 0, width, height > 0 ? static_cast<int>(height) : 1, FALSE);
  }
  done = done && RenderWindowToPng(window, pngPath);
  DestroyWindow(window);
  return done;
}

}  // namespace Html
}  // namespace Platform

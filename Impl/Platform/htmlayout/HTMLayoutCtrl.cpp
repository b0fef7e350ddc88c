#include "Platform/htmlayout/HTMLayoutCtrl.h"

#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/user/SystemSettings.h"

namespace WTL {

const wchar_t* DisplayMediaType() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  const bool on = SystemParametersInfoW(SPI_GETHIGHCONTRAST, contrast.cbSize, &contrast, 0) &&
                  (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
  return on ? L"contrast-screen" : L"screen";
}

bool LoadPageFile(HWND window, const wchar_t* fileOrUrl) {
  HTMLayoutSetMediaType(window, DisplayMediaType());
  return HTMLayoutLoadFile(window, fileOrUrl) == 1;
}

bool LoadPageHtml(HWND window, const BYTE* html, UINT size, const wchar_t* baseUrl) {
  HTMLayoutSetMediaType(window, DisplayMediaType());
  const BOOL loaded = baseUrl ? HTMLayoutLoadHtmlEx(window, html, size, baseUrl) : HTMLayoutLoadHtml(window, html, size);
  return loaded != FALSE;
}

}  // namespace WTL

#include "Tessel/kivoshare_draw/DocumentPages.h"

#include "Platform/gdiplus/GdiPlus.h"

std::vector<std::wstring> DocumentPageImages(const std::wstring& path) {
  if (path.empty()) return {};
  Gdiplus::Image image(path.c_str());
  if (image.GetLastStatus() != Gdiplus::Ok || image.GetWidth() == 0) return {};
  return {path};
}

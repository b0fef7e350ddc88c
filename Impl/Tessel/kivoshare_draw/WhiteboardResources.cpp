#include "Tessel/kivoshare_draw/WhiteboardResources.h"

#include "Common/LibResource.h"
#include "Platform/comctl/CommCtrl.h"

namespace {

HMODULE ResourceModule() {
  static CLibResource library(L"ResDll.dll");
  return library.GetModule();
}

}  // namespace

std::unique_ptr<Gdiplus::Bitmap> LoadWhiteboardBitmap(const wchar_t* name) {
  HMODULE module = ResourceModule();
  if (!module) return nullptr;
  // A shared bitmap belongs to the loader; the GDI+ bitmap is the plug-in's own copy.
  auto bitmap = static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_SHARED | LR_VGACOLOR));
  return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr));
}

HCURSOR LoadPenCursor() {
  HMODULE module = ResourceModule();
  return module ? LoadCursorW(module, L"PEN") : nullptr;
}

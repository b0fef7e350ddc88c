#include "Platform/ole/Ole.h"

#include <cstring>
#include <vector>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

bool IsEqualIID(REFIID a, REFIID b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && std::memcmp(a.Data4, b.Data4, 8) == 0;
}

namespace {

// Reads the bitmap as a top-down DIB of its own depth (rows padded to 32 bits) and makes a new
// one from those rows (padded to 16 bits, as CreateBitmap takes them).
HBITMAP DuplicateBitmap(HBITMAP source) {
  BITMAP shape{};
  if (!source) return nullptr;
  if (GetObjectW(reinterpret_cast<HGDIOBJ>(source), sizeof(shape), &shape) != static_cast<int>(sizeof(shape)))
    return nullptr;
  if (shape.bmWidth <= 0 || shape.bmHeight <= 0) return nullptr;
  const size_t width = static_cast<size_t>(shape.bmWidth);
  const size_t height = static_cast<size_t>(shape.bmHeight);
  const size_t bits = shape.bmBitsPixel;
  const size_t dibStride = (width * bits + 31) / 32 * 4;
  const size_t bitmapStride = (width * bits + 15) / 16 * 2;
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* header = reinterpret_cast<BITMAPINFO*>(info.data());
  header->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header->bmiHeader.biWidth = shape.bmWidth;
  header->bmiHeader.biHeight = -shape.bmHeight;
  header->bmiHeader.biPlanes = 1;
  header->bmiHeader.biBitCount = shape.bmBitsPixel;
  header->bmiHeader.biCompression = BI_RGB;
  std::vector<BYTE> rows(dibStride * height);
  HDC screen = CreateCompatibleDC(nullptr);
  const int read = GetDIBits(screen, source, 0, static_cast<UINT>(height), rows.data(), header, DIB_RGB_COLORS);
  DeleteDC(screen);
  if (read != static_cast<int>(height)) return nullptr;
  std::vector<BYTE> packed(bitmapStride * height);
  for (size_t y = 0; y < height; ++y) std::memcpy(&packed[y * bitmapStride], &rows[y * dibStride], bitmapStride);
  return CreateBitmap(shape.bmWidth, shape.bmHeight, 1, shape.bmBitsPixel, packed.data());
}

}  // namespace

HANDLE OleDuplicateData(HANDLE source, CLIPFORMAT format, UINT) {
  if (format != CF_BITMAP) return nullptr;
  return reinterpret_cast<HANDLE>(DuplicateBitmap(reinterpret_cast<HBITMAP>(source)));
}

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == TYMED_GDI && medium->hBitmap) {
    DeleteObject(reinterpret_cast<HGDIOBJ>(medium->hBitmap));
  } else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
    GlobalFree(medium->hGlobal);
  }
  medium->tymed = TYMED_NULL;
  medium->pUnk = nullptr;
  medium->pUnkForRelease = nullptr;
}

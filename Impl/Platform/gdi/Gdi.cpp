#include "Platform/gdi/Gdi.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>

#include "Platform/gdi/DeviceSurface.h"
#include "Platform/gdi/DibRows.h"
#include "Platform/gdi/DrawState.h"
#include "Platform/gdi/Fonts.h"
#include "Platform/gdi/GdiObject.h"
#include "Platform/gdi/ScreenSource.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

const int kScreenBits = 32;

class Bitmap : public GdiObject {
 public:
  Bitmap(int width, int height, int bitCount)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), bitCount_(bitCount) {}
  ~Bitmap() override { cairo_surface_destroy(surface_); }
  bool Valid() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  int Height() const { return cairo_image_surface_get_height(surface_); }
  int BitCount() const { return bitCount_; }
  uint32_t* Row(int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_));
  }
  void Flush() { cairo_surface_flush(surface_); }
  void MarkDirty() { cairo_surface_mark_dirty(surface_); }
  cairo_surface_t* Surface() { return surface_; }

 private:
  cairo_surface_t* surface_;
  int bitCount_;
};

class Palette : public GdiObject {};

class DeviceContext : public KernelObject {
 public:
  explicit DeviceContext(bool screen) : screen_(screen) {}
  bool screen() const { return screen_; }
  HGDIOBJ bitmap = nullptr;
  HGDIOBJ palette = nullptr;
  HGDIOBJ font = nullptr;
  DrawState draw;
  // A context of the screen: the part of it that the context shows; empty for the whole screen.
  RECT area{};

 private:
  bool screen_;
};

std::mutex g_screenLock;
ScreenSource g_screen{};

ScreenSource Screen() {
  std::lock_guard<std::mutex> guard(g_screenLock);
  return g_screen;
}

SIZE ScreenSize() {
  const ScreenSource source = Screen();
  return source.size ? source.size() : SIZE{0, 0};
}

// The screen's rectangle that a screen context shows.
RECT ScreenArea(const DeviceContext& dc) {
  if (dc.area.right > dc.area.left && dc.area.bottom > dc.area.top) return dc.area;
  const SIZE size = ScreenSize();
  return RECT{0, 0, size.cx, size.cy};
}

// Pixels to copy from: an image with the source co-ordinates of its top left pixel. Holds a
// reference of its own.
struct SourceImage {
  cairo_surface_t* surface = nullptr;
  int left = 0;
  int top = 0;
};

template <class T, class H>
std::shared_ptr<T> Find(H handle) {
  return LookupHandleAs<T>(reinterpret_cast<HANDLE>(handle));
}

HGDIOBJ StockPalette() {
  static HGDIOBJ palette = reinterpret_cast<HGDIOBJ>(RegisterHandle(std::make_shared<Palette>()));
  return palette;
}

// A fresh memory context holds a one-pixel monochrome bitmap, as on Windows.
HGDIOBJ StockBitmap() {
  static HGDIOBJ bitmap = reinterpret_cast<HGDIOBJ>(RegisterHandle(std::make_shared<Bitmap>(1, 1, 1)));
  return bitmap;
}

// What a context holds before a font is selected, as the system font is on Windows.
HGDIOBJ StockFont() {
  static HGDIOBJ font = reinterpret_cast<HGDIOBJ>(
      CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Noto Sans"));
  return font;
}

int DeviceBits(const DeviceContext& dc) {
  if (dc.screen()) return kScreenBits;
  auto selected = Find<Bitmap>(dc.bitmap ? dc.bitmap : StockBitmap());
  return selected ? selected->BitCount() : 1;
}

HBITMAP NewBitmap(int width, int height, int bitCount) {
  if (width <= 0 || height <= 0 || !IsDibDepth(bitCount)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto bitmap = std::make_shared<Bitmap>(width, height, bitCount);
  if (!bitmap->Valid()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return reinterpret_cast<HBITMAP>(RegisterHandle(bitmap));
}

}  // namespace
}  // namespace Platform

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  HBITMAP handle = Platform::NewBitmap(width, height, static_cast<int>(planes * bitCount));
  if (!handle || !bits) return handle;
  auto bitmap = Platform::Find<Platform::Bitmap>(handle);
  const int depth = bitmap->BitCount();
  const size_t stride = ((width * depth + 15) / 16) * 2;
  bitmap->Flush();
  for (int y = 0; y < height; ++y) {
    const BYTE* row = static_cast<const BYTE*>(bits) + y * stride;
    for (int x = 0; x < width; ++x) bitmap->Row(y)[x] = Platform::ReadPixel(row, x, depth);
  }
  bitmap->MarkDirty();
  return handle;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  auto context = Platform::Find<Platform::DeviceContext>(dc);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return Platform::NewBitmap(width, height, Platform::DeviceBits(*context));
}

int GetObjectW(HGDIOBJ object, int size, LPVOID out) {
  auto bitmap = Platform::Find<Platform::Bitmap>(object);
  if (!bitmap || !out || size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP info{};
  info.bmWidth = bitmap->Width();
  info.bmHeight = bitmap->Height();
  info.bmWidthBytes = ((info.bmWidth * bitmap->BitCount() + 15) / 16) * 2;
  info.bmPlanes = 1;
  info.bmBitsPixel = static_cast<WORD>(bitmap->BitCount());
  memcpy(out, &info, sizeof info);
  return sizeof info;
}

int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT) {
  auto bitmap = Platform::Find<Platform::Bitmap>(handle);
  if (!Platform::Find<Platform::DeviceContext>(dc) || !bitmap || !bits || !info) return 0;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const int depth = header.biBitCount;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB || !Platform::IsDibDepth(depth) ||
      header.biWidth <= 0 || header.biHeight == 0) {
    return 0;
  }
  const int rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  const size_t stride = ((header.biWidth * depth + 31) / 32) * 4;
  const int width = header.biWidth < bitmap->Width() ? header.biWidth : bitmap->Width();
  bitmap->Flush();
  int copied = 0;
  for (UINT r = start; r < start + lines && static_cast<int>(r) < rows; ++r, ++copied) {
    BYTE* row = static_cast<BYTE*>(bits) + (r - start) * stride;
    memset(row, 0, stride);
    const int y = header.biHeight > 0 ? rows - 1 - static_cast<int>(r) : static_cast<int>(r);
    if (y >= bitmap->Height()) continue;
    for (int x = 0; x < width; ++x) Platform::WritePixel(row, x, depth, bitmap->Row(y)[x]);
  }
  if (depth <= 8) {
    const auto& palette = Platform::SystemPalette(depth);
    memcpy(info->bmiColors, palette.data(), palette.size() * sizeof(RGBQUAD));
  }
  return copied;
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR, LPCWSTR, const void*) {
  if (!driver || wcscmp(driver, L"DISPLAY") != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return reinterpret_cast<HDC>(Platform::RegisterHandle(std::make_shared<Platform::DeviceContext>(true)));
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !Platform::Find<Platform::DeviceContext>(dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return reinterpret_cast<HDC>(Platform::RegisterHandle(std::make_shared<Platform::DeviceContext>(false)));
}

BOOL DeleteDC(HDC dc) {
  if (!Platform::Find<Platform::DeviceContext>(dc)) return FALSE;
  return CloseHandle(reinterpret_cast<HANDLE>(dc));
}

int GetDeviceCaps(HDC dc, int index) {
  auto context = Platform::Find<Platform::DeviceContext>(dc);
  if (!context) return 0;
  if (index == BITSPIXEL) return Platform::DeviceBits(*context);
  if (index == PLANES) return 1;
  if (index != HORZRES && index != VERTRES) return 0;
  RECT extent{};
  if (context->screen()) {
    extent = Platform::ScreenArea(*context);
  } else if (cairo_surface_t* surface = Platform::DeviceSurface(dc)) {
    extent = RECT{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  }
  return index == HORZRES ? extent.right - extent.left : extent.bottom - extent.top;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto context = Platform::Find<Platform::DeviceContext>(dc);
  Platform::FontSpec spec;
  if (context && Platform::FontSpecOf(reinterpret_cast<HFONT>(object), &spec)) {
    HGDIOBJ previous = context->font ? context->font : Platform::StockFont();
    context->font = object;
    return previous;
  }
  HGDIOBJ drawn = nullptr;
  if (context && Platform::SelectDrawObject(context->draw, object, &drawn)) return drawn;
  if (!context || !Platform::Find<Platform::Bitmap>(object) || context->screen()) return nullptr;
  HGDIOBJ previous = context->bitmap ? context->bitmap : Platform::StockBitmap();
  context->bitmap = object;
  return previous;
}

HGDIOBJ GetStockObject(int index) { return index == DEFAULT_PALETTE ? Platform::StockPalette() : nullptr; }

BOOL DeleteObject(HGDIOBJ object) {
  if (object == Platform::StockPalette() || object == Platform::StockBitmap() || object == Platform::StockFont()) {
    return TRUE;
  }
  if (!Platform::Find<Platform::GdiObject>(object)) return FALSE;
  return CloseHandle(reinterpret_cast<HANDLE>(object));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  auto context = Platform::Find<Platform::DeviceContext>(dc);
  if (!context || !Platform::Find<Platform::Palette>(palette)) return nullptr;
  HGDIOBJ previous = context->palette ? context->palette : Platform::StockPalette();
  context->palette = reinterpret_cast<HGDIOBJ>(palette);
  return reinterpret_cast<HPALETTE>(previous);
}

UINT RealizePalette(HDC dc) {
  if (!Platform::Find<Platform::DeviceContext>(dc)) return static_cast<UINT>(-1);
  return 0;
}

namespace Platform {
namespace {

// What a copy reads from `dc` within (x, y, width, height) of its co-ordinates.
SourceImage ReadSource(HDC dc, int x, int y, int width, int height) {
  auto context = Find<DeviceContext>(dc);
  if (!context) return {};
  if (!context->screen()) {
    cairo_surface_t* surface = DeviceSurface(dc);
    return SourceImage{surface ? cairo_surface_reference(surface) : nullptr, 0, 0};
  }
  // A window's context reads nothing outside its window.
  const RECT area = ScreenArea(*context);
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min<int>(x + width, area.right - area.left);
  const int bottom = std::min<int>(y + height, area.bottom - area.top);
  const ScreenSource source = Screen();
  if (!source.grab || right <= left || bottom <= top) return {};
  const RECT wanted{area.left + left, area.top + top, area.left + right, area.top + bottom};
  return SourceImage{source.grab(wanted), left, top};
}

BOOL Copy(HDC target, const RECT& to, HDC source, const RECT& from, DWORD rop) {
  cairo_surface_t* surface = DeviceSurface(target);
  const int width = to.right - to.left, height = to.bottom - to.top;
  const int sourceWidth = from.right - from.left, sourceHeight = from.bottom - from.top;
  if (!surface || !Find<DeviceContext>(source) || rop != SRCCOPY || width < 0 || height < 0 || sourceWidth < 0 ||
      sourceHeight < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) return TRUE;
  SourceImage image = ReadSource(source, from.left, from.top, sourceWidth, sourceHeight);
  if (!image.surface) return TRUE;  // nothing of the screen lies there
  cairo_t* cr = cairo_create(surface);
  cairo_rectangle(cr, to.left, to.top, width, height);
  cairo_clip(cr);
  cairo_translate(cr, to.left, to.top);
  cairo_scale(cr, static_cast<double>(width) / sourceWidth, static_cast<double>(height) / sourceHeight);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, image.surface, image.left - from.left, image.top - from.top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(image.surface);
  return TRUE;
}

}  // namespace
}  // namespace Platform

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  return Platform::Copy(target, RECT{x, y, x + width, y + height}, source,
                        RECT{sourceX, sourceY, sourceX + width, sourceY + height}, rop);
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  return Platform::Copy(target, RECT{x, y, x + width, y + height}, source,
                        RECT{sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight}, rop);
}

void Platform::SetScreenSource(const ScreenSource& source) {
  std::lock_guard<std::mutex> guard(g_screenLock);
  g_screen = source;
}

HDC Platform::CreateScreenDC(const RECT& area) {
  auto context = std::make_shared<DeviceContext>(true);
  context->area = area;
  return reinterpret_cast<HDC>(RegisterHandle(context));
}

namespace Platform {
namespace {

struct ScreenDrawing {
  RECT area;
  cairo_surface_t* before;
};

const cairo_user_data_key_t kScreenDrawing{};

}  // namespace
}  // namespace Platform

cairo_surface_t* Platform::BeginScreenDrawing(HDC dc) {
  auto context = Find<DeviceContext>(dc);
  const ScreenSource source = Screen();
  if (!context || !context->screen() || !source.grab || !source.put) return nullptr;
  const RECT area = ScreenArea(*context);
  cairo_surface_t* surface = source.grab(area);
  if (!surface) return nullptr;
  cairo_surface_t* before = CopyOfPixels(surface);
  cairo_surface_set_user_data(surface, &kScreenDrawing, new ScreenDrawing{area, before}, [](void* data) {
    auto* drawing = static_cast<ScreenDrawing*>(data);
    cairo_surface_destroy(drawing->before);
    delete drawing;
  });
  return surface;
}

void Platform::EndScreenDrawing(cairo_surface_t* surface) {
  auto* drawing = static_cast<ScreenDrawing*>(cairo_surface_get_user_data(surface, &kScreenDrawing));
  const ScreenSource source = Screen();
  if (!drawing || !source.put) return;
  cairo_surface_flush(surface);
  source.put(drawing->area, drawing->before, surface);
}

cairo_surface_t* Platform::BitmapSurface(HBITMAP handle) {
  auto bitmap = Find<Bitmap>(handle);
  return bitmap ? bitmap->Surface() : nullptr;
}

cairo_surface_t* Platform::CopyOfPixels(cairo_surface_t* source) {
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(source),
                                                     cairo_image_surface_get_height(source));
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(copy);
  return copy;
}

cairo_surface_t* Platform::DeviceSurface(HDC dc) {
  auto context = Find<DeviceContext>(dc);
  if (!context || context->screen()) return nullptr;
  auto bitmap = Find<Bitmap>(context->bitmap ? context->bitmap : StockBitmap());
  return bitmap ? bitmap->Surface() : nullptr;
}

HFONT Platform::DeviceFont(HDC dc) {
  auto context = Find<DeviceContext>(dc);
  if (!context) return nullptr;
  return reinterpret_cast<HFONT>(context->font ? context->font : StockFont());
}

std::shared_ptr<Platform::DrawState> Platform::DeviceDrawState(HDC dc) {
  auto context = Find<DeviceContext>(dc);
  if (!context) return nullptr;
  return std::shared_ptr<DrawState>(context, &context->draw);
}

#include "Platform/gdi/Drawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/gdi/DeviceSurface.h"
#include "Platform/gdi/DibRows.h"
#include "Platform/gdi/DrawState.h"
#include "Platform/gdi/Fonts.h"
#include "Platform/gdi/GdiObject.h"
#include "Platform/gdi/ScreenSource.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

class Pen : public GdiObject {
 public:
  Pen(int style, int width, COLORREF color) : style(style), width(std::max(1, width)), color(color) {}
  const int style;
  const int width;
  const COLORREF color;
};

// What a pen or brush lays down: one colour, or a picture tiled from the brush origin.
struct Ink {
  COLORREF color = 0;
  cairo_surface_t* pattern = nullptr;  // RGB24, flushed
};

class Brush : public GdiObject {
 public:
  explicit Brush(COLORREF color) { ink.color = color; }
  explicit Brush(cairo_surface_t* pattern) { ink.pattern = pattern; }
  ~Brush() override {
    if (ink.pattern) cairo_surface_destroy(ink.pattern);
  }
  Ink ink;
};

template <class T>
std::shared_ptr<T> Find(HGDIOBJ handle) {
  return LookupHandleAs<T>(reinterpret_cast<HANDLE>(handle));
}

HGDIOBJ StockPen() {
  static HGDIOBJ pen = reinterpret_cast<HGDIOBJ>(CreatePen(PS_SOLID, 1, 0));
  return pen;
}

HGDIOBJ StockBrush() {
  static HGDIOBJ brush = reinterpret_cast<HGDIOBJ>(CreateSolidBrush(0xFFFFFF));
  return brush;
}

void SetColour(cairo_t* cr, COLORREF color) {
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// A cairo context on the context's bitmap (for a screen context, on a copy of its part of the
// screen), clipped, in logical coordinates; null when the context has no pixels to draw on. End
// finishes it.
cairo_t* Begin(HDC dc, std::shared_ptr<DrawState>* state) {
  *state = DeviceDrawState(dc);
  cairo_surface_t* surface = *state ? DeviceSurface(dc) : nullptr;
  cairo_surface_t* screen = *state && !surface ? BeginScreenDrawing(dc) : nullptr;
  if (!surface && !screen) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface ? surface : screen);
  if (screen) cairo_surface_destroy(screen);  // the cairo context holds it
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  if ((*state)->clipped) {
    for (const RECT& r : (*state)->clip) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
  }
  cairo_translate(cr, (*state)->viewport.x, (*state)->viewport.y);
  return cr;
}

void End(cairo_t* cr) {
  cairo_surface_t* surface = cairo_surface_reference(cairo_get_target(cr));
  cairo_destroy(cr);
  cairo_surface_mark_dirty(surface);
  EndScreenDrawing(surface);
  cairo_surface_destroy(surface);
}

void FillBox(cairo_t* cr, LONG left, LONG top, LONG right, LONG bottom) {
  if (right <= left || bottom <= top) return;
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_fill(cr);
}

void IntersectRects(std::vector<RECT>* rects, const RECT& with) {
  std::vector<RECT> kept;
  for (RECT r : *rects) {
    r.left = std::max(r.left, with.left);
    r.top = std::max(r.top, with.top);
    r.right = std::min(r.right, with.right);
    r.bottom = std::min(r.bottom, with.bottom);
    if (r.left < r.right && r.top < r.bottom) kept.push_back(r);
  }
  *rects = kept;
}

// Whether the pen draws, in which colour and how wide.
bool PenInk(const DrawState& state, Ink* ink, int* width) {
  auto pen = Find<Pen>(state.pen ? state.pen : StockPen());
  if (!pen || pen->style == PS_NULL) return false;
  ink->color = pen->color;
  *width = pen->width;
  return true;
}

bool BrushInk(const DrawState& state, Ink* ink) {
  auto brush = Find<Brush>(state.brush ? state.brush : StockBrush());
  if (!brush) return false;
  *ink = brush->ink;
  return true;
}

uint32_t PixelOf(COLORREF color) {
  return static_cast<uint32_t>(GetRValue(color)) << 16 | GetGValue(color) << 8 | GetBValue(color);
}

uint32_t Mix(int rop, uint32_t ink, uint32_t there) {
  switch (rop) {
    case R2_BLACK: return 0;
    case R2_NOT: return ~there;
    case R2_XORPEN: return ink ^ there;
    case R2_MASKPEN: return ink & there;
    case R2_NOTXORPEN: return ~(ink ^ there);
    case R2_NOP: return there;
    case R2_MERGEPEN: return ink | there;
    case R2_WHITE: return 0xFFFFFF;
    default: return ink;
  }
}

// The ink's pixel at a device point.
uint32_t InkAt(const Ink& ink, const POINT& origin, int x, int y) {
  if (!ink.pattern) return PixelOf(ink.color);
  const int width = cairo_image_surface_get_width(ink.pattern), height = cairo_image_surface_get_height(ink.pattern);
  const int px = ((x - origin.x) % width + width) % width, py = ((y - origin.y) % height + height) % height;
  const unsigned char* row = cairo_image_surface_get_data(ink.pattern) + py * cairo_image_surface_get_stride(ink.pattern);
  return reinterpret_cast<const uint32_t*>(row)[px] & 0xFFFFFF;
}

// A mix other than copying works on the pixels themselves: cairo has no such operators.
void MixBox(cairo_t* cr, const DrawState& state, const Ink& ink, const RECT& box) {
  cairo_surface_t* surface = cairo_get_target(cr);
  cairo_surface_flush(surface);
  const RECT device{box.left + state.viewport.x, box.top + state.viewport.y, box.right + state.viewport.x,
                    box.bottom + state.viewport.y};
  std::vector<RECT> parts{RECT{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)}};
  IntersectRects(&parts, device);
  if (state.clipped) {
    std::vector<RECT> clipped;
    for (const RECT& clip : state.clip) {
      std::vector<RECT> part = parts;
      IntersectRects(&part, clip);
      clipped.insert(clipped.end(), part.begin(), part.end());
    }
    parts = clipped;
  }
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (const RECT& r : parts) {
    for (LONG y = r.top; y < r.bottom; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<int64_t>(y) * stride);
      for (LONG x = r.left; x < r.right; ++x) {
        const uint32_t mixed = Mix(state.rop2, InkAt(ink, state.brushOrigin, x, y), row[x] & 0xFFFFFF);
        row[x] = (row[x] & 0xFF000000u) | (mixed & 0xFFFFFF);
      }
    }
  }
  cairo_surface_mark_dirty(surface);
}

// Lays the ink over the box (logical coordinates) with the context's mix, or copying it when
// `copy` (fills that ignore the mix).
void PaintBox(cairo_t* cr, const DrawState& state, const Ink& ink, const RECT& box, bool copy = false) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  if (!copy && state.rop2 != R2_COPYPEN) {
    MixBox(cr, state, ink, box);
    return;
  }
  if (ink.pattern) {
    cairo_pattern_t* tiles = cairo_pattern_create_for_surface(ink.pattern);
    cairo_pattern_set_extend(tiles, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(tiles, CAIRO_FILTER_NEAREST);
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, state.viewport.x - state.brushOrigin.x, state.viewport.y - state.brushOrigin.y);
    cairo_pattern_set_matrix(tiles, &shift);
    cairo_set_source(cr, tiles);
    cairo_pattern_destroy(tiles);
  } else {
    SetColour(cr, ink.color);
  }
  FillBox(cr, box.left, box.top, box.right, box.bottom);
}

PangoLayout* NewLayout(cairo_t* cr, HDC dc, LPCWSTR text, int length) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96);
  PangoFontDescription* font = NewPangoFont(DeviceFont(dc));
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  const std::wstring wide(text, length < 0 ? wcslen(text) : static_cast<size_t>(length));
  const std::string utf8 = WideToUtf8(wide);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

std::vector<RECT> RegionRects(HRGN region) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return {};
  std::vector<char> data(size);
  auto* header = reinterpret_cast<RGNDATA*>(data.data());
  if (GetRegionData(region, size, header) != size) return {};
  const RECT* first = reinterpret_cast<const RECT*>(header->Buffer);
  return std::vector<RECT>(first, first + header->rdh.nCount);
}

// The DIB's rows as a top-down RGB24 surface; null for a header this code cannot read.
cairo_surface_t* DibSurface(const void* bits, const BITMAPINFO* info) {
  if (!bits || !info) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const int depth = header.biBitCount;
  if (header.biCompression != BI_RGB || !IsDibDepth(depth) || header.biWidth <= 0 || header.biHeight == 0) {
    return nullptr;
  }
  const int width = header.biWidth;
  const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  const int64_t stride = ((static_cast<int64_t>(width) * depth + 31) / 32) * 4;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int surfaceStride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const int sourceRow = header.biHeight > 0 ? height - 1 - y : y;
    const BYTE* row = static_cast<const BYTE*>(bits) + sourceRow * stride;
    auto* out = reinterpret_cast<uint32_t*>(data + static_cast<int64_t>(y) * surfaceStride);
    for (int x = 0; x < width; ++x) out[x] = ReadPixel(row, x, depth);
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Puts `value` into one of the context's drawing settings and gives back what it held; `failed`
// without a context.
template <class T>
T ExchangeSetting(HDC dc, T DrawState::*setting, T value, typename std::common_type<T>::type failed) {
  auto state = DeviceDrawState(dc);
  return state ? std::exchange((*state).*setting, value) : failed;
}

// The same for a point, whose old value goes to `previous` when that is asked for.
BOOL ExchangePoint(HDC dc, POINT DrawState::*setting, POINT value, LPPOINT previous) {
  auto state = DeviceDrawState(dc);
  if (!state) return FALSE;
  const POINT old = std::exchange((*state).*setting, value);
  if (previous) *previous = old;
  return TRUE;
}

}  // namespace

bool SelectDrawObject(DrawState& state, HGDIOBJ object, HGDIOBJ* previous) {
  if (Find<Pen>(object)) {
    *previous = state.pen ? state.pen : StockPen();
    state.pen = object;
    return true;
  }
  if (Find<Brush>(object)) {
    *previous = state.brush ? state.brush : StockBrush();
    state.brush = object;
    return true;
  }
  return false;
}

}  // namespace Platform

HPEN CreatePen(int style, int width, COLORREF color) {
  return reinterpret_cast<HPEN>(Platform::RegisterHandle(std::make_shared<Platform::Pen>(style, width, color)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return reinterpret_cast<HBRUSH>(Platform::RegisterHandle(std::make_shared<Platform::Brush>(color)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  cairo_surface_t* source = Platform::BitmapSurface(bitmap);
  if (!source) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The brush keeps a copy: the bitmap may be deleted while the brush lives.
  auto brush = std::make_shared<Platform::Brush>(Platform::CopyOfPixels(source));
  return reinterpret_cast<HBRUSH>(Platform::RegisterHandle(std::move(brush)));
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return Platform::ExchangePoint(dc, &Platform::DrawState::brushOrigin, POINT{x, y}, previous);
}

int SetROP2(HDC dc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return Platform::ExchangeSetting(dc, &Platform::DrawState::rop2, mode, 0);
}

int GetROP2(HDC dc) {
  auto state = Platform::DeviceDrawState(dc);
  return state ? state->rop2 : 0;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH handle) {
  auto brush = Platform::Find<Platform::Brush>(reinterpret_cast<HGDIOBJ>(handle));
  std::shared_ptr<Platform::DrawState> state;
  if (!rect || !brush) return 0;
  cairo_t* cr = Platform::Begin(dc, &state);
  if (!cr) return 0;
  // Filling copies the brush whatever the mix mode, as on Windows.
  Platform::PaintBox(cr, *state, brush->ink, *rect, true);
  Platform::End(cr);
  return 1;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  RECT box{};
  if (GetRgnBox(region, &box) == RGN_ERROR) return FALSE;
  for (const RECT& r : Platform::RegionRects(region)) {
    if (!FillRect(dc, &r, brush)) return FALSE;
  }
  return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  return Platform::ExchangePoint(dc, &Platform::DrawState::position, POINT{x, y}, previous);
}

BOOL LineTo(HDC dc, int x, int y) {
  std::shared_ptr<Platform::DrawState> state;
  cairo_t* cr = Platform::Begin(dc, &state);
  if (!cr) return FALSE;
  const POINT from = state->position;
  state->position = POINT{x, y};
  Platform::Ink ink;
  int width = 1;
  if (Platform::PenInk(*state, &ink, &width)) {
    // A wide pen is centred on the line: half its width before, the rest after.
    const LONG before = width / 2, after = (width - 1) / 2;
    if (from.x == x && from.y == y) {
      // a line of no length draws nothing
    } else if (from.y == y) {
      Platform::PaintBox(cr, *state, ink,
                         RECT{std::min<LONG>(from.x, x + 1), y - before, std::max<LONG>(from.x + 1, x), y + after + 1});
    } else if (from.x == x) {
      Platform::PaintBox(cr, *state, ink,
                         RECT{x - before, std::min<LONG>(from.y, y + 1), x + after + 1, std::max<LONG>(from.y + 1, y)});
    } else {
      Platform::SetColour(cr, ink.color);
      cairo_set_line_width(cr, width);
      cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
      cairo_line_to(cr, x + 0.5, y + 0.5);
      cairo_stroke(cr);
    }
  }
  Platform::End(cr);
  return TRUE;
}

// The outline is the pen centred on the rectangle's edge, each pixel laid once (a mix such as
// R2_NOTXORPEN drawn twice gives back what was there); the brush fills what lies inside it.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  std::shared_ptr<Platform::DrawState> state;
  cairo_t* cr = Platform::Begin(dc, &state);
  if (!cr) return FALSE;
  Platform::Ink pen, brush;
  int width = 1;
  const bool outlined = Platform::PenInk(*state, &pen, &width) && right > left && bottom > top;
  const LONG before = width / 2, after = (width - 1) / 2;
  const RECT outer = outlined ? RECT{left - before, top - before, right + after, bottom + after}
                              : RECT{left, top, right, bottom};
  RECT inner = outlined ? RECT{left + after + 1, top + after + 1, right - 1 - before, bottom - 1 - before} : outer;
  inner.right = std::max(inner.right, inner.left);
  inner.bottom = std::max(inner.bottom, inner.top);
  if (Platform::BrushInk(*state, &brush)) Platform::PaintBox(cr, *state, brush, inner);
  if (outlined) {
    if (inner.left >= inner.right || inner.top >= inner.bottom) {
      Platform::PaintBox(cr, *state, pen, outer);
    } else {
      Platform::PaintBox(cr, *state, pen, RECT{outer.left, outer.top, outer.right, inner.top});
      Platform::PaintBox(cr, *state, pen, RECT{outer.left, inner.bottom, outer.right, outer.bottom});
      Platform::PaintBox(cr, *state, pen, RECT{outer.left, inner.top, inner.left, inner.bottom});
      Platform::PaintBox(cr, *state, pen, RECT{inner.right, inner.top, outer.right, inner.bottom});
    }
  }
  Platform::End(cr);
  return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return Platform::ExchangeSetting(dc, &Platform::DrawState::textColor, color, CLR_INVALID);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return Platform::ExchangeSetting(dc, &Platform::DrawState::bkColor, color, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Platform::ExchangeSetting(dc, &Platform::DrawState::bkMode, mode, 0);
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) {
  std::shared_ptr<Platform::DrawState> state;
  if (!text || length < 0) return FALSE;
  cairo_t* cr = Platform::Begin(dc, &state);
  if (!cr) return FALSE;
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  PangoLayout* layout = Platform::NewLayout(cr, dc, text, length);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  if (state->bkMode == OPAQUE) {
    Platform::SetColour(cr, state->bkColor);
    Platform::FillBox(cr, x, y, x + width, y + height);
  }
  Platform::SetColour(cr, state->textColor);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  Platform::End(cr);
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size) {
  if (!text || length < 0 || !size || !Platform::DeviceFont(dc)) return FALSE;
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  PangoLayout* layout = Platform::NewLayout(cr, dc, text, length);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  size->cx = width;
  size->cy = height;
  return TRUE;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  auto state = Platform::DeviceDrawState(dc);
  if (!state) return RGN_ERROR;
  const RECT device{left + state->viewport.x, top + state->viewport.y, right + state->viewport.x,
                    bottom + state->viewport.y};
  if (!state->clipped) {
    state->clipped = true;
    state->clip = {device};
  }
  Platform::IntersectRects(&state->clip, device);
  return state->clip.empty() ? NULLREGION : state->clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int SelectClipRgn(HDC dc, HRGN region) {
  auto state = Platform::DeviceDrawState(dc);
  if (!state) return RGN_ERROR;
  if (!region) {
    state->clipped = false;
    state->clip.clear();
    return SIMPLEREGION;
  }
  RECT box{};
  const int kind = GetRgnBox(region, &box);
  if (kind == RGN_ERROR) return RGN_ERROR;
  state->clipped = true;
  state->clip = Platform::RegionRects(region);
  return kind;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return Platform::ExchangePoint(dc, &Platform::DrawState::viewport, POINT{x, y}, previous);
}

int SetStretchBltMode(HDC dc, int mode) {
  if (mode <= 0) return 0;
  return Platform::ExchangeSetting(dc, &Platform::DrawState::stretchMode, mode, 0);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
  if (rop != SRCCOPY || sourceWidth <= 0 || sourceHeight <= 0 || width == 0 || height == 0) return 0;
  cairo_surface_t* image = Platform::DibSurface(bits, info);
  if (!image) return 0;
  std::shared_ptr<Platform::DrawState> state;
  cairo_t* cr = Platform::Begin(dc, &state);
  if (!cr) {
    cairo_surface_destroy(image);
    return 0;
  }
  const int rows = cairo_image_surface_get_height(image);
  // A bottom-up picture counts its source rows from the bottom.
  const int top = info->bmiHeader.biHeight > 0 ? rows - sourceY - sourceHeight : sourceY;
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, static_cast<double>(width) / sourceWidth, static_cast<double>(height) / sourceHeight);
  cairo_set_source_surface(cr, image, -sourceX, -top);
  cairo_pattern_set_filter(cairo_get_source(cr),
                           state->stretchMode == HALFTONE ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  Platform::End(cr);
  cairo_surface_destroy(image);
  return sourceHeight;
}

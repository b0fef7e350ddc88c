#include "Platform/gdi/Drawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/gdi/DeviceSurface.h"
#include "Platform/gdi/DibRows.h"
#include "Platform/gdi/DrawState.h"
#include "Platform/gdi/Fonts.h"
#include "Platform/gdi/GdiObject.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/LastError.h"

namespace Platform {
namespace {

class Pen : public GdiObject {
 public:
  Pen(int style, COLORREF color) : style(style), color(color) {}
  const int style;
  const COLORREF color;
};

class Brush : public GdiObject {
 public:
  explicit Brush(COLORREF color) : color(color) {}
  const COLORREF color;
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

// A cairo context on the context's bitmap, clipped, in logical coordinates; null when the context
// has no pixels to draw on. The caller destroys it.
cairo_t* Begin(HDC dc, std::shared_ptr<DrawState>* state) {
  *state = DeviceDrawState(dc);
  cairo_surface_t* surface = DeviceSurface(dc);
  if (!*state || !surface) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  if ((*state)->clipped) {
    for (const RECT& r : (*state)->clip) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
  }
  cairo_translate(cr, (*state)->viewport.x, (*state)->viewport.y);
  return cr;
}

void End(cairo_t* cr) {
  cairo_surface_t* surface = cairo_get_target(cr);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(surface);
}

void FillBox(cairo_t* cr, LONG left, LONG top, LONG right, LONG bottom) {
  if (right <= left || bottom <= top) return;
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_fill(cr);
}

// Whether the pen draws, and in which colour.
bool PenColour(const DrawState& state, COLORREF* color) {
  auto pen = Find<Pen>(state.pen ? state.pen : StockPen());
  if (!pen || pen->style == PS_NULL) return false;
  *color = pen->color;
  return true;
}

bool BrushColour(const DrawState& state, COLORREF* color) {
  auto brush = Find<Brush>(state.brush ? state.brush : StockBrush());
  if (!brush) return false;
  *color = brush->color;
  return true;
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

HPEN CreatePen(int style, int, COLORREF color) {
  return reinterpret_cast<HPEN>(Platform::RegisterHandle(std::make_shared<Platform::Pen>(style, color)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return reinterpret_cast<HBRUSH>(Platform::RegisterHandle(std::make_shared<Platform::Brush>(color)));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH handle) {
  auto brush = Platform::Find<Platform::Brush>(reinterpret_cast<HGDIOBJ>(handle));
  std::shared_ptr<Platform::DrawState> state;
  if (!rect || !brush) return 0;
  cairo_t* cr = Platform::Begin(dc, &state);
  if (!cr) return 0;
  Platform::SetColour(cr, brush->color);
  Platform::FillBox(cr, rect->left, rect->top, rect->right, rect->bottom);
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
  auto state = Platform::DeviceDrawState(dc);
  if (!state) return FALSE;
  if (previous) *previous = state->position;
  state->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  std::shared_ptr<Platform::DrawState> state;
  cairo_t* cr = Platform::Begin(dc, &state);
  if (!cr) return FALSE;
  const POINT from = state->position;
  state->position = POINT{x, y};
  COLORREF color = 0;
  if (Platform::PenColour(*state, &color)) {
    Platform::SetColour(cr, color);
    if (from.x == x && from.y == y) {
      // a line of no length draws nothing
    } else if (from.y == y) {
      Platform::FillBox(cr, std::min<LONG>(from.x, x + 1), y, std::max<LONG>(from.x + 1, x), y + 1);
    } else if (from.x == x) {
      Platform::FillBox(cr, x, std::min<LONG>(from.y, y + 1), x + 1, std::max<LONG>(from.y + 1, y));
    } else {
      cairo_set_line_width(cr, 1);
      cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
      cairo_line_to(cr, x + 0.5, y + 0.5);
      cairo_stroke(cr);
    }
  }
  Platform::End(cr);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  std::shared_ptr<Platform::DrawState> state;
  cairo_t* cr = Platform::Begin(dc, &state);
  if (!cr) return FALSE;
  COLORREF color = 0;
  if (Platform::BrushColour(*state, &color)) {
    Platform::SetColour(cr, color);
    Platform::FillBox(cr, left, top, right, bottom);
  }
  if (Platform::PenColour(*state, &color) && right > left && bottom > top) {
    Platform::SetColour(cr, color);
    Platform::FillBox(cr, left, top, right, top + 1);
    Platform::FillBox(cr, left, bottom - 1, right, bottom);
    Platform::FillBox(cr, left, top, left + 1, bottom);
    Platform::FillBox(cr, right - 1, top, right, bottom);
  }
  Platform::End(cr);
  return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  auto state = Platform::DeviceDrawState(dc);
  if (!state) return CLR_INVALID;
  const COLORREF previous = state->textColor;
  state->textColor = color;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  auto state = Platform::DeviceDrawState(dc);
  if (!state) return CLR_INVALID;
  const COLORREF previous = state->bkColor;
  state->bkColor = color;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  auto state = Platform::DeviceDrawState(dc);
  if (!state || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = state->bkMode;
  state->bkMode = mode;
  return previous;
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
  auto state = Platform::DeviceDrawState(dc);
  if (!state) return FALSE;
  if (previous) *previous = state->viewport;
  state->viewport = POINT{x, y};
  return TRUE;
}

int SetStretchBltMode(HDC dc, int mode) {
  auto state = Platform::DeviceDrawState(dc);
  if (!state || mode <= 0) return 0;
  const int previous = state->stretchMode;
  state->stretchMode = mode;
  return previous;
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

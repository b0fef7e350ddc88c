#include <cairo.h>

#include <mutex>
#include <set>
#include <vector>

#include "Platform/comctl/CommCtrl.h"
#include "Platform/comctl/ImagePaint.h"
#include "Platform/gdi/DibRows.h"

// The images side by side in one strip of premultiplied ARGB pixels.
struct HIMAGELIST__ {
  int cx;
  int cy;
  int count;
  cairo_surface_t* strip;
};

namespace {

std::mutex g_lock;
std::set<HIMAGELIST> g_lists;

HIMAGELIST__* Find(HIMAGELIST list) { return g_lists.count(list) ? list : nullptr; }

// Grows the strip to hold `count` images, keeping those it has.
void Reserve(HIMAGELIST__& list, int count) {
  cairo_surface_t* grown = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, list.cx * count, list.cy);
  if (list.strip) {
    cairo_t* cr = cairo_create(grown);
    cairo_set_source_surface(cr, list.strip, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(list.strip);
  }
  list.strip = grown;
}

// Copies the tiles of the first cy rows, the mask colour made transparent.
void CopyTiles(HIMAGELIST__& list, const std::vector<BYTE>& rows, int width, int first, int tiles, COLORREF mask) {
  cairo_surface_flush(list.strip);
  unsigned char* to = cairo_image_surface_get_data(list.strip);
  const int stride = cairo_image_surface_get_stride(list.strip);
  for (int y = 0; y < list.cy; ++y) {
    for (int x = 0; x < tiles * list.cx; ++x) {
      const BYTE* p = &rows[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      const bool clear = RGB(p[2], p[1], p[0]) == mask;
      unsigned char* q = to + y * stride + (first * list.cx + x) * 4;
      for (int k = 0; k < 3; ++k) q[k] = clear ? 0 : p[k];
      q[3] = clear ? 0 : 0xFF;
    }
  }
  cairo_surface_mark_dirty(list.strip);
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  std::lock_guard<std::mutex> guard(g_lock);
  HIMAGELIST list = new HIMAGELIST__{cx, cy, 0, nullptr};
  g_lists.insert(list);
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!Find(list)) return FALSE;
  g_lists.erase(list);
  if (list->strip) cairo_surface_destroy(list->strip);
  delete list;
  return TRUE;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask) {
  int width = 0, height = 0;
  const std::vector<BYTE> rows = Platform::BitmapBgraRows(bitmap, &width, &height);
  if (rows.empty()) return -1;
  std::lock_guard<std::mutex> guard(g_lock);
  HIMAGELIST__* found = Find(list);
  if (!found || width < found->cx || height < found->cy) return -1;
  const int first = found->count;
  const int tiles = width / found->cx;
  Reserve(*found, first + tiles);
  CopyTiles(*found, rows, width, first, tiles, mask);
  found->count += tiles;
  return first;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  std::lock_guard<std::mutex> guard(g_lock);
  HIMAGELIST__* found = Find(list);
  return found ? found->count : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  std::lock_guard<std::mutex> guard(g_lock);
  HIMAGELIST__* found = Find(list);
  if (!found || !cx || !cy) return FALSE;
  *cx = found->cx;
  *cy = found->cy;
  return TRUE;
}

namespace Platform {

void DrawListImage(HIMAGELIST list, int index, cairo_t* cr, double x, double y) {
  std::lock_guard<std::mutex> guard(g_lock);
  HIMAGELIST__* found = Find(list);
  if (!found || !found->strip || index < 0 || index >= found->count) return;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, found->cx, found->cy);
  cairo_clip(cr);
  cairo_set_source_surface(cr, found->strip, x - index * found->cx, y);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace Platform

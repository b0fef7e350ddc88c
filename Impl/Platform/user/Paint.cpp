#include "Platform/user/Paint.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Threads.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/WindowState.h"
#include "Platform/user/WindowTable.h"

namespace Platform {
namespace {

thread_local cairo_t* t_paint = nullptr;

struct Child {
  HWND handle;
  RECT rect;
  uint64_t zOrder;
};

std::vector<Child> VisibleChildren(HWND window) {
  std::vector<Child> children;
  std::lock_guard<std::mutex> guard(user::TableLock());
  for (auto& entry : user::WindowsLocked()) {
    const user::Window& w = *entry.second;
    if (w.parent == window && w.visible && !w.destroying) children.push_back({w.handle, w.rect, w.zOrder});
  }
  std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.zOrder < b.zOrder; });
  return children;
}

bool WhiteBackground(HWND window) {
  std::lock_guard<std::mutex> guard(user::TableLock());
  user::Window* w = user::FindLocked(window);
  return w && w->windowClass &&
         w->windowClass->info.hbrBackground == reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
}

}  // namespace

cairo_t* PaintContext() { return t_paint; }

void PaintWindow(HWND window, cairo_t* cr) {
  if (user::OwnerThread(window) != GetCurrentThreadId()) return;
  RECT client{};
  GetClientRect(window, &client);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, client.right, client.bottom);
  cairo_clip(cr);
  if (WhiteBackground(window)) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  cairo_t* outer = t_paint;
  t_paint = cr;
  SendMessageW(window, WM_PAINT, 0, 0);
  t_paint = outer;
  for (const Child& child : VisibleChildren(window)) {
    cairo_save(cr);
    cairo_translate(cr, child.rect.left, child.rect.top);
    PaintWindow(child.handle, cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

bool RenderWindowToPng(HWND window, const std::wstring& path) {
  RECT client{};
  if (user::OwnerThread(window) != GetCurrentThreadId() || !GetClientRect(window, &client)) return false;
  if (client.right <= 0 || client.bottom <= 0) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, client.right, client.bottom);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  PaintWindow(window, cr);
  cairo_destroy(cr);
  const bool written = cairo_surface_write_to_png(surface, WideToUtf8(path).c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

}  // namespace Platform

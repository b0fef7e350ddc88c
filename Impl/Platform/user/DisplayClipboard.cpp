#include "Platform/user/DisplayClipboard.h"

#include <gtk/gtk.h>

#include <cstring>
#include <vector>

#include "Platform/gdi/DibRows.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/Display.h"

namespace Platform {
namespace user {

namespace {

GtkClipboard* Desktop() { return IsDisplayThread() ? gtk_clipboard_get(GDK_SELECTION_CLIPBOARD) : nullptr; }

// The bitmap's pixels as a pixbuf with alpha (opaque), rows top down.
GdkPixbuf* PixbufOf(HBITMAP bitmap) {
  int width = 0, height = 0;
  const std::vector<BYTE> bgra = Platform::BitmapBgraRows(bitmap, &width, &height);
  if (bgra.empty()) return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const BYTE* from = &bgra[(static_cast<size_t>(y) * width + x) * 4];
      guchar* to = pixels + y * stride + x * 4;
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = 255;
    }
  }
  return pixbuf;
}

HBITMAP BitmapOf(GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  std::vector<BYTE> bgra(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const guchar* from = pixels + y * stride + x * channels;
      BYTE* to = &bgra[(static_cast<size_t>(y) * width + x) * 4];
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = 0;
    }
  }
  return CreateBitmap(width, height, 1, 32, bgra.data());
}

}  // namespace

bool OfferClipboardText(const std::wstring& text) {
  GtkClipboard* desktop = Desktop();
  if (!desktop) return false;
  const std::string utf8 = WideToUtf8(text);
  gtk_clipboard_set_text(desktop, utf8.c_str(), static_cast<gint>(utf8.size()));
  return true;
}

bool OfferClipboardBitmap(HBITMAP bitmap) {
  GtkClipboard* desktop = Desktop();
  GdkPixbuf* pixbuf = desktop ? PixbufOf(bitmap) : nullptr;
  if (!pixbuf) return false;
  gtk_clipboard_set_image(desktop, pixbuf);
  g_object_unref(pixbuf);
  return true;
}

bool ReadClipboardText(std::wstring* text) {
  GtkClipboard* desktop = Desktop();
  gchar* utf8 = desktop ? gtk_clipboard_wait_for_text(desktop) : nullptr;
  if (!utf8) return false;
  *text = Utf8ToWide(utf8);
  g_free(utf8);
  return true;
}

HBITMAP ReadClipboardBitmap() {
  GtkClipboard* desktop = Desktop();
  GdkPixbuf* pixbuf = desktop ? gtk_clipboard_wait_for_image(desktop) : nullptr;
  if (!pixbuf) return nullptr;
  HBITMAP bitmap = BitmapOf(pixbuf);
  g_object_unref(pixbuf);
  return bitmap;
}

bool DesktopHasText() {
  GtkClipboard* desktop = Desktop();
  return desktop && gtk_clipboard_wait_is_text_available(desktop);
}

bool DesktopHasBitmap() {
  GtkClipboard* desktop = Desktop();
  return desktop && gtk_clipboard_wait_is_image_available(desktop);
}

}  // namespace user
}  // namespace Platform

// The display's cursors: GDK's for the system cursors, made from their pictures for the others.
#include <gtk/gtk.h>

#include <map>

#include "Platform/user/Display.h"

namespace Platform {
namespace user {

void* DisplayPicture(const std::string& bytes) {
  if (bytes.empty()) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GdkPixbuf* picture = nullptr;
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    picture = gdk_pixbuf_loader_get_pixbuf(loader);
    if (picture) g_object_ref(picture);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return picture;
}

void* MakeDisplayCursor(WORD systemId, const std::string& picture, POINT hotSpot) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return nullptr;
  // The X server's own cursors stand for the system's: they need no cursor theme.
  static const std::map<WORD, GdkCursorType> kSystem = {
      {32512, GDK_LEFT_PTR},         {32513, GDK_XTERM},           {32514, GDK_WATCH},
      {32515, GDK_CROSSHAIR},        {32516, GDK_SB_UP_ARROW},     {32642, GDK_BOTTOM_RIGHT_CORNER},
      {32643, GDK_BOTTOM_LEFT_CORNER}, {32644, GDK_SB_H_DOUBLE_ARROW}, {32645, GDK_SB_V_DOUBLE_ARROW},
      {32646, GDK_FLEUR},            {32648, GDK_X_CURSOR},        {32649, GDK_HAND2},
      {32650, GDK_WATCH},            {32651, GDK_QUESTION_ARROW}};
  if (systemId) {
    auto found = kSystem.find(systemId);
    return found == kSystem.end() ? nullptr : gdk_cursor_new_for_display(display, found->second);
  }
  if (picture.empty()) return gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR);
  auto* pixbuf = static_cast<GdkPixbuf*>(DisplayPicture(picture));
  if (!pixbuf) return nullptr;
  GdkCursor* cursor = gdk_cursor_new_from_pixbuf(display, pixbuf, hotSpot.x, hotSpot.y);
  g_object_unref(pixbuf);
  return cursor;
}

void* RefDisplayCursor(void* cursor) { return cursor ? g_object_ref(cursor) : nullptr; }

void DropDisplayCursor(void* cursor) {
  if (cursor) CallOnDisplay([cursor] { g_object_unref(cursor); });
}

}  // namespace user
}  // namespace Platform

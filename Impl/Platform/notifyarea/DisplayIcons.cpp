#include <gtk/gtk.h>
#include <stdlib.h>

#include "Platform/kernel/CodePages.h"
#include "Platform/notifyarea/ShownIcon.h"
#include "Platform/user/Display.h"
#include "Platform/user/WindowIcon.h"

namespace Platform {
namespace notifyarea {

bool ShowsOnDisplay() {
  if (IsDisplayThread()) return true;
  const char* x11 = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
  return OpenDisplay();
}

std::unique_ptr<ShownIcon> ShowIcon(const IconOwner& owner, HICON icon, const std::wstring& tip, NotifyArea* area) {
  *area = NotifyArea::kNone;
  if (HasStatusNotifierWatcher()) {
    *area = NotifyArea::kStatusNotifier;
    return ShowStatusNotifier(owner, icon, tip);
  }
  if (HasXEmbedTray()) {
    *area = NotifyArea::kXEmbed;
    return ShowXEmbed(owner, icon, tip);
  }
  return nullptr;
}

void* IconPixbuf(HICON icon) {
  const std::string* bytes = icon ? IconBytes(icon) : nullptr;
  if (!bytes || bytes->empty()) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GdkPixbuf* picture = nullptr;
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes->data()), bytes->size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    picture = gdk_pixbuf_loader_get_pixbuf(loader);
    if (picture) g_object_ref(picture);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return picture;
}

std::string TipText(const std::wstring& tip) {
  std::wstring text;
  for (size_t i = 0; i < tip.size(); ++i) {
    if (tip[i] == L'\r' && i + 1 < tip.size() && tip[i + 1] == L'\n') continue;
    text += tip[i] == L'\r' ? L'\n' : tip[i];
  }
  return WideToUtf8(text);
}

}  // namespace notifyarea
}  // namespace Platform

// A status notifier item on the session bus. Its host draws the icon and shows the menu itself,
// so the menu handed over is rebuilt on every change from what the window's menu request shows.
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/kernel/Folders.h"
#include "Platform/notifyarea/ShownIcon.h"
#include "Platform/user/Menus.h"
#include "Platform/user/Messages.h"
#include "Platform/user/User.h"
#include "Platform/user/WindowIcon.h"

namespace Platform {
namespace notifyarea {

namespace {

const char kWatcher[] = "org.kde.StatusNotifierWatcher";

// A session bus that already runs; asking GLib for one where there is none would start one.
bool HasSessionBus() {
  const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}


void PostCommand(UINT command, void* owner) {
  PostMessageW(static_cast<HWND>(owner), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

class StatusNotifierIcon : public ShownIcon {
 public:
  StatusNotifierIcon(const IconOwner& owner, HICON icon, const std::wstring& tip) : owner_(owner) {
    folder_ = RuntimeFolder() + "tray-" + std::to_string(getpid()) + "/";
    mkdir(folder_.c_str(), 0700);
    const std::string id = "tessel-" + std::to_string(reinterpret_cast<uintptr_t>(owner.window)) + "-" +
                           std::to_string(owner.id);
    indicator_ = app_indicator_new_with_path(id.c_str(), "", APP_INDICATOR_CATEGORY_COMMUNICATIONS, folder_.c_str());
    Update(icon, tip);
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  }

  ~StatusNotifierIcon() override {
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(indicator_);
    if (!picture_.empty()) unlink(picture_.c_str());
    rmdir(folder_.c_str());
  }

  void Update(HICON icon, const std::wstring& tip) override {
    const std::string text = TipText(tip);
    if (icon != icon_) ShowPicture(icon, text);
    app_indicator_set_title(indicator_, text.c_str());
    const std::vector<MenuCopy> menu = CaptureMenu(owner_.window, [this] {
      SendMessageW(owner_.window, owner_.callbackMessage, owner_.id, WM_RBUTTONUP);
    });
    app_indicator_set_menu(indicator_, GTK_MENU(user::NewDisplayMenu(menu, &PostCommand, owner_.window)));
  }

 private:
  // The host reads pictures by name from the item's folder: a new name for every picture, so it
  // never shows one it kept.
  void ShowPicture(HICON icon, const std::string& text) {
    const std::string* bytes = icon ? IconBytes(icon) : nullptr;
    if (!bytes) return;
    const bool png = bytes->compare(0, 4, "\x89PNG") == 0;
    const std::string name = "icon-" + std::to_string(++pictures_);
    const std::string path = folder_ + name + (png ? ".png" : ".svg");
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return;
    const bool written = fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
    fclose(file);
    if (!written) return;
    if (!picture_.empty()) unlink(picture_.c_str());
    picture_ = path;
    icon_ = icon;
    app_indicator_set_icon_full(indicator_, name.c_str(), text.c_str());
  }

  IconOwner owner_;
  AppIndicator* indicator_ = nullptr;
  std::string folder_;
  std::string picture_;
  HICON icon_ = nullptr;
  int pictures_ = 0;
};

}  // namespace

bool HasStatusNotifierWatcher() {
  if (!HasSessionBus()) return false;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", kWatcher),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
  g_object_unref(bus);
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned != FALSE;
}

std::unique_ptr<ShownIcon> ShowStatusNotifier(const IconOwner& owner, HICON icon, const std::wstring& tip) {
  return std::make_unique<StatusNotifierIcon>(owner, icon, tip);
}

}  // namespace notifyarea
}  // namespace Platform

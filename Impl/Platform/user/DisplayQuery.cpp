#include "Platform/user/DisplayQuery.h"

#include <gtk/gtk.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/user/Display.h"

namespace Platform {
namespace {

std::atomic<DisplayQueryAnswer> g_answer{nullptr};
const char kQuery[] = "_TESSEL_QUERY";
const char kAnswer[] = "_TESSEL_ANSWER";
const long kLongestQuery = 1024;  // in 32-bit units, as X counts them

bool Asked() {
  const char* value = std::getenv("TESSEL_DISPLAY_QUERY");
  return value && std::strcmp(value, "1") == 0;
}

gboolean OnProperty(GtkWidget* widget, GdkEventProperty* event, gpointer data) {
  if (event->state != GDK_PROPERTY_NEW_VALUE || event->atom != gdk_atom_intern_static_string(kQuery)) return FALSE;
  GdkWindow* surface = gtk_widget_get_window(widget);
  guchar* bytes = nullptr;
  gint length = 0;
  if (!surface || !gdk_property_get(surface, event->atom, GDK_NONE, 0, kLongestQuery, FALSE, nullptr, nullptr, &length,
                                    &bytes)) {
    return FALSE;
  }
  const std::string query(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  g_free(bytes);
  const DisplayQueryAnswer answer = g_answer.load();
  const std::string reply = query + "=" + (answer ? answer(static_cast<HWND>(data), query) : std::string());
  gdk_property_change(surface, gdk_atom_intern_static_string(kAnswer), gdk_atom_intern_static_string("UTF8_STRING"), 8,
                      GDK_PROP_MODE_REPLACE, reinterpret_cast<const guchar*>(reply.data()),
                      static_cast<gint>(reply.size()));
  return TRUE;
}

}  // namespace

void SetDisplayQueryAnswer(DisplayQueryAnswer answer) { g_answer.store(answer); }

namespace user {

void WatchDisplayQuery(void* nativeWindow, HWND window) {
  if (!Asked()) return;
  GtkWidget* native = static_cast<GtkWidget*>(nativeWindow);
  gtk_widget_add_events(native, GDK_PROPERTY_CHANGE_MASK);
  g_signal_connect(native, "property-notify-event", G_CALLBACK(OnProperty), window);
}

}  // namespace user
}  // namespace Platform

// The icon as a status notifier item, on a session bus of the test's own with a watcher of the
// test's own: the item registers, shows the tip as its title, exports the menu the window's menu
// request tracks (again after every change), and a click in that menu reaches the window.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "../user/TestWindow.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Processes.h"
#include "Platform/notifyarea/NotifyIcon.h"
#include "Platform/user/Menus.h"
#include "support/TestSupport.h"
#include "support/VirtualScreen.h"

namespace {

const char kWatcherXml[] =
    "<node><interface name='org.kde.StatusNotifierWatcher'>"
    "<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
    "<method name='RegisterStatusNotifierHost'><arg type='s' direction='in'/></method>"
    "<property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
    "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
    "<property name='ProtocolVersion' type='i' access='read'/>"
    "</interface></node>";

// What a panel's watcher keeps of the item that registered.
struct Watcher {
  std::string service;
  std::string path;
};

void OnWatcherCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* watcher = static_cast<Watcher*>(data);
  if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
    const gchar* item = nullptr;
    g_variant_get(parameters, "(&s)", &item);
    // An item names its object path (its bus name is the sender) or its bus name.
    watcher->service = item[0] == '/' ? sender : item;
    watcher->path = item[0] == '/' ? item : "/StatusNotifierItem";
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* OnWatcherProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                            gpointer) {
  if (g_strcmp0(name, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
  if (g_strcmp0(name, "ProtocolVersion") == 0) return g_variant_new_int32(0);
  return g_variant_new_strv(nullptr, 0);
}

// The window's menu: its items say how often it was asked for.
int g_asked = 0;
std::vector<UINT> g_commands;

LRESULT Owner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 1371 && lParam == WM_RBUTTONUP) {
    ++g_asked;
    HMENU status = CreatePopupMenu();
    AppendMenuW(status, MF_STRING | MF_CHECKED, 32801, L"Online");
    AppendMenuW(status, MF_STRING, 32802, L"Busy");
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(status), L"Status");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 32790, L"Log off");
    AppendMenuW(menu, MF_STRING, 32822, (L"Exit " + std::to_wstring(g_asked)).c_str());
    TrackPopupMenu(menu, 0, 0, 0, 0, window, nullptr);
    DestroyMenu(menu);
    return 0;
  }
  if (message == WM_COMMAND) g_commands.push_back(LOWORD(wParam));
  return UserTest::Default(window, message, wParam, lParam);
}

bool RunLoop(const std::function<bool()>& done) {
  for (int i = 0; i < 1000; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (done()) return true;
    usleep(5000);
  }
  return false;
}

// A call answered by this same process: made without blocking, its reply awaited in the loop.
GVariant* Call(GDBusConnection* bus, const Watcher& item, const char* iface, const char* method, GVariant* args) {
  struct Reply {
    GVariant* value = nullptr;
    bool done = false;
  } reply;
  g_dbus_connection_call(
      bus, item.service.c_str(), item.path.c_str(), iface, method, args, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
      nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* r = static_cast<Reply*>(data);
        r->value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        r->done = true;
      },
      &reply);
  RunLoop([&] { return reply.done; });
  return reply.value;
}

std::string Property(GDBusConnection* bus, const Watcher& item, const char* name) {
  GVariant* reply = Call(bus, item, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", "org.kde.StatusNotifierItem", name));
  if (!reply) return "";
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  std::string text = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) || g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH)
                         ? g_variant_get_string(value, nullptr)
                         : "";
  g_variant_unref(value);
  g_variant_unref(reply);
  return text;
}

// The exported menu as lines "<depth><label>[ grey][ checked]=<id>".
void Lines(GVariant* node, int depth, std::vector<std::string>* lines) {
  gint32 id = 0;
  GVariant* props = nullptr;
  GVariant* children = nullptr;
  g_variant_get(node, "(i@a{sv}@av)", &id, &props, &children);
  const gchar* label = nullptr;
  if (depth > 0 && g_variant_lookup(props, "label", "&s", &label)) {
    gboolean enabled = TRUE;
    g_variant_lookup(props, "enabled", "b", &enabled);
    gint32 toggled = 0;
    g_variant_lookup(props, "toggle-state", "i", &toggled);
    lines->push_back(std::string(depth - 1, '>') + label + (enabled ? "" : " grey") + (toggled == 1 ? " checked" : "") +
                     "=" + std::to_string(id));
  }
  GVariantIter iter;
  g_variant_iter_init(&iter, children);
  while (GVariant* child = g_variant_iter_next_value(&iter)) {
    GVariant* inner = g_variant_get_variant(child);
    Lines(inner, depth + 1, lines);
    g_variant_unref(inner);
    g_variant_unref(child);
  }
  g_variant_unref(props);
  g_variant_unref(children);
}

std::vector<std::string> MenuLines(GDBusConnection* bus, const Watcher& item) {
  Watcher menu{item.service, Property(bus, item, "Menu")};
  std::vector<std::string> lines;
  if (menu.path.empty()) return lines;
  const gchar* none[] = {nullptr};
  GVariant* reply = Call(bus, menu, "com.canonical.dbusmenu", "GetLayout", g_variant_new("(ii^as)", 0, -1, none));
  if (!reply) return lines;
  guint32 revision = 0;
  GVariant* root = nullptr;
  g_variant_get(reply, "(u@(ia{sv}av))", &revision, &root);
  Lines(root, 0, &lines);
  g_variant_unref(root);
  g_variant_unref(reply);
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l.rfind(line + "=", 0) == 0) return true;
  }
  return false;
}

int IdOf(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l.rfind(line + "=", 0) == 0) return std::stoi(l.substr(line.size() + 1));
  }
  return -1;
}

TEST(NotificationAreaOnBus, AStatusNotifierItemShowsTheTipAndTheWindowsMenu) {
  std::string why;
  if (!TestEnv::UseVirtualScreen(&why)) GTEST_SKIP() << "no virtual screen: " << why;
  if (access("/usr/bin/dbus-daemon", X_OK) != 0) GTEST_SKIP() << "dbus-daemon is not installed";
  const std::string socket = TestEnv::Root() + "/session-bus";
  const std::string address = "unix:path=" + socket;
  HANDLE daemon = Platform::StartProcess(L"/usr/bin/dbus-daemon",
                                         {L"--session", L"--nofork", L"--nopidfile",
                                          Platform::Utf8ToWide("--address=" + address)});
  ASSERT_TRUE(daemon);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return TestEnv::FileExists(socket); }));
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

  // The panel's side, on a connection of its own.
  GDBusConnection* panel = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  ASSERT_TRUE(panel);
  Watcher watcher;
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kWatcherXml, nullptr);
  const GDBusInterfaceVTable table{&OnWatcherCall, &OnWatcherProperty, nullptr, {}};
  ASSERT_NE(g_dbus_connection_register_object(panel, "/StatusNotifierWatcher", info->interfaces[0], &table, &watcher,
                                              nullptr, nullptr),
            0u);
  GVariant* owned = g_dbus_connection_call_sync(panel, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName",
                                                g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 4u), nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  ASSERT_TRUE(owned);
  g_variant_unref(owned);

  HWND owner = UserTest::CreateTestWindow(&Owner);
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V3_SIZE;
  data.hWnd = owner;
  data.uID = 1000;
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = 1371;
  std::wstring(L"Tessel\r\nOffline").copy(data.szTip, 127);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_EQ(Platform::NotifyIconOf(owner, 1000).area, Platform::NotifyArea::kStatusNotifier);
  ASSERT_TRUE(RunLoop([&] { return !watcher.service.empty(); })) << "the item never registered";
  EXPECT_EQ(Property(panel, watcher, "Title"), "Tessel\nOffline");

  std::vector<std::string> lines;
  RunLoop([&] { return Has(lines = MenuLines(panel, watcher), "Exit " + std::to_string(g_asked)); });
  EXPECT_TRUE(Has(lines, "Status")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, ">Online checked")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, ">Busy")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Log off grey")) << ::testing::PrintToString(lines);

  // A change asks the window again and the host sees the new menu and title.
  const int before = g_asked;
  std::wstring(L"Tessel\r\nAnn(Online)").copy(data.szTip, 127);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
  EXPECT_GT(g_asked, before);
  const std::string exit = "Exit " + std::to_string(g_asked);
  EXPECT_TRUE(RunLoop([&] { return Has(lines = MenuLines(panel, watcher), exit); })) << ::testing::PrintToString(lines);
  EXPECT_EQ(Property(panel, watcher, "Title"), "Tessel\nAnn(Online)");

  // The host's click on an item is the window's command.
  Watcher menu{watcher.service, Property(panel, watcher, "Menu")};
  GVariant* clicked = Call(panel, menu, "com.canonical.dbusmenu", "Event",
                           g_variant_new("(isvu)", IdOf(lines, exit), "clicked", g_variant_new_int32(0), 0u));
  if (clicked) g_variant_unref(clicked);
  EXPECT_TRUE(RunLoop([] { return !g_commands.empty(); }));
  EXPECT_EQ(g_commands, std::vector<UINT>{32822});

  DestroyWindow(owner);  // its icon stays until deleted
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  g_dbus_node_info_unref(info);
  g_object_unref(panel);
  TerminateProcess(daemon, 9);
  WaitForSingleObject(daemon, INFINITE);
  CloseHandle(daemon);
}

}  // namespace

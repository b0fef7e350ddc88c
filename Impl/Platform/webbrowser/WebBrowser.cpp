#include "Platform/webbrowser/WebBrowser.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/Display.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Window.h"
#include "Platform/webbrowser/WebBrowserSignals.h"
#include "Platform/webbrowser/WebKitLibrary.h"
#include "Platform/webbrowser/WebScript.h"

namespace Platform {
namespace {

std::wstring& ProxySetting() {
  static auto* proxy = new std::wstring;
  return *proxy;
}

// Everything WebKit keeps lives in memory and goes with the process.
WebKitWebContext* SharedContext() {
  static WebKitWebContext* context = nullptr;
  if (context) return context;
  // The web processes draw without the GPU; read by WebKit when it starts them.
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  context = web::WebKit().webkit_web_context_new_ephemeral();
  WebKitWebsiteDataManager* data = web::WebKit().webkit_web_context_get_website_data_manager(context);
  if (!ProxySetting().empty()) {
    static const char* const direct[] = {"localhost", "127.0.0.1", "::1", nullptr};
    WebKitNetworkProxySettings* proxy = web::WebKit().webkit_network_proxy_settings_new(WideToUtf8(ProxySetting()).c_str(), direct);
    web::WebKit().webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
    web::WebKit().webkit_network_proxy_settings_free(proxy);
  }
  return context;
}

WebKitSettings* ViewSettings() {
  WebKitSettings* settings = web::WebKit().webkit_settings_new();
  web::WebKit().webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  web::WebKit().webkit_settings_set_enable_javascript(settings, TRUE);
  web::WebKit().webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  return settings;
}

WebKitWebView* View(void* view) { return reinterpret_cast<WebKitWebView*>(view); }

}  // namespace

void SetWebBrowserProxy(const std::wstring& proxyUri) { ProxySetting() = proxyUri; }

std::unique_ptr<WebBrowser> WebBrowser::Create(HWND host) {
  if (!IsWindow(host) || !OpenDisplay() || !web::LoadWebKit()) return nullptr;
  std::unique_ptr<WebBrowser> browser(new WebBrowser);
  browser->host_ = host;
  WebKitUserContentManager* content = web::WebKit().webkit_user_content_manager_new();
  WebKitSettings* settings = ViewSettings();
  GtkWidget* view = GTK_WIDGET(g_object_new(web::WebKit().webkit_web_view_get_type(), "web-context", SharedContext(), "settings", settings,
                                            "user-content-manager", content, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  browser->view_ = g_object_ref_sink(view);
  WebBrowser::Signals::Connect(browser.get());
  user::HostForeignWidget(host, view);
  return browser;
}

WebBrowser::~WebBrowser() {
  if (!view_) return;
  WebBrowser::Signals::Disconnect(this);
  web::WebKit().webkit_web_view_stop_loading(View(view_));
  if (externalScript_) web::WebKit().webkit_user_script_unref(static_cast<WebKitUserScript*>(externalScript_));
  g_object_unref(view_);
}

void WebBrowser::SetExternal(WebExternal* external) {
  external_ = external;
  WebKitUserContentManager* content = web::WebKit().webkit_web_view_get_user_content_manager(View(view_));
  if (externalScript_) {
    web::WebKit().webkit_user_content_manager_remove_script(content, static_cast<WebKitUserScript*>(externalScript_));
    web::WebKit().webkit_user_script_unref(static_cast<WebKitUserScript*>(externalScript_));
    externalScript_ = nullptr;
  }
  if (!external) return;
  const std::string source = web::ExternalScript(external->ExternalNames());
  WebKitUserScript* script = web::WebKit().webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  web::WebKit().webkit_user_content_manager_add_script(content, script);
  externalScript_ = script;
}

void WebBrowser::Navigate(const std::wstring& url) {
  web::WebKit().webkit_web_view_load_uri(View(view_), url.empty() ? "about:blank" : WideToUtf8(url).c_str());
}

void WebBrowser::GoBack() { web::WebKit().webkit_web_view_go_back(View(view_)); }
void WebBrowser::GoForward() { web::WebKit().webkit_web_view_go_forward(View(view_)); }
void WebBrowser::Refresh() { web::WebKit().webkit_web_view_reload(View(view_)); }
void WebBrowser::Stop() { web::WebKit().webkit_web_view_stop_loading(View(view_)); }

std::wstring WebBrowser::LocationURL() const {
  const char* uri = web::WebKit().webkit_web_view_get_uri(View(view_));
  return uri ? Utf8ToWide(uri) : std::wstring();
}

std::wstring WebBrowser::LocationName() const {
  const char* title = web::WebKit().webkit_web_view_get_title(View(view_));
  return title ? Utf8ToWide(title) : std::wstring();
}

bool WebBrowser::Busy() const { return web::WebKit().webkit_web_view_is_loading(View(view_)); }

void WebBrowser::put_FullScreen(bool fullScreen) {
  fullScreen_ = fullScreen;
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  if (!gtk_widget_is_toplevel(top) || !GTK_IS_WINDOW(top)) return;
  fullScreen ? gtk_window_fullscreen(GTK_WINDOW(top)) : gtk_window_unfullscreen(GTK_WINDOW(top));
}

bool WebBrowser::CallFunction(const std::wstring& name, const std::vector<std::wstring>& args) {
  if (name.empty()) return false;
  return RunScript(web::FunctionCall(name, args));
}

bool WebBrowser::TookInput(UINT message) const {
  const bool input = (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
                     (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
  return input && view_ && gtk_widget_has_focus(GTK_WIDGET(view_));
}

bool WebBrowser::ExecScript(const std::wstring& statement) {
  return RunScript("(function(){ " + WideToUtf8(statement) + "\n; return true; })()");
}

namespace {

struct ScriptWait {
  bool done = false;
  bool ok = false;
};

void ScriptFinished(GObject* view, GAsyncResult* result, gpointer data) {
  auto* wait = static_cast<ScriptWait*>(data);
  GError* error = nullptr;
  JSCValue* value = web::WebKit().webkit_web_view_evaluate_javascript_finish(reinterpret_cast<WebKitWebView*>(view), result, &error);
  wait->ok = value && !error;
  if (value) g_object_unref(value);
  if (error) g_error_free(error);
  wait->done = true;
}

}  // namespace

bool WebBrowser::RunScript(const std::string& script) {
  // The call answers before it returns, as a script call of the page's own would: the display's
  // loop runs until WebKit has the outcome.
  ScriptWait wait;
  web::WebKit().webkit_web_view_evaluate_javascript(View(view_), script.c_str(), -1, nullptr, nullptr, nullptr, &ScriptFinished, &wait);
  while (!wait.done) g_main_context_iteration(nullptr, TRUE);
  return wait.ok;
}

namespace {

struct SnapshotWait {
  bool done = false;
  cairo_surface_t* surface = nullptr;
};

void SnapshotTaken(GObject* view, GAsyncResult* result, gpointer data) {
  auto* wait = static_cast<SnapshotWait*>(data);
  GError* error = nullptr;
  wait->surface = web::WebKit().webkit_web_view_get_snapshot_finish(reinterpret_cast<WebKitWebView*>(view), result, &error);
  if (error) g_error_free(error);
  wait->done = true;
}

// The surface's rows, packed as CreateBitmap reads 32-bit pixels.
HBITMAP BitmapOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (width <= 0 || height <= 0 || !data) return nullptr;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(width)], data + static_cast<size_t>(y) * stride,
                static_cast<size_t>(width) * 4);
  }
  return CreateBitmap(width, height, 1, 32, pixels.data());
}

}  // namespace

HBITMAP WebBrowser::SnapshotDocument() {
  // WebKit lays the whole document out at the view's width and draws all of it; the view itself
  // keeps its size. The call answers before it returns, as RunScript does.
  SnapshotWait wait;
  web::WebKit().webkit_web_view_get_snapshot(View(view_), WEBKIT_SNAPSHOT_REGION_FULL_DOCUMENT, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                             nullptr, &SnapshotTaken, &wait);
  while (!wait.done) g_main_context_iteration(nullptr, TRUE);
  if (!wait.surface) return nullptr;
  HBITMAP bitmap = cairo_surface_get_type(wait.surface) == CAIRO_SURFACE_TYPE_IMAGE ? BitmapOf(wait.surface) : nullptr;
  cairo_surface_destroy(wait.surface);
  return bitmap;
}

}  // namespace Platform

#include "Platform/webbrowser/WebBrowserSignals.h"

#include "Platform/kernel/CodePages.h"
#include "Platform/webbrowser/WebKitLibrary.h"
#include "Platform/webbrowser/WebScript.h"

namespace Platform {
namespace {

std::wstring Text(const char* utf8) { return utf8 ? Utf8ToWide(utf8) : std::wstring(); }

WebBrowser* BrowserOf(gpointer data) { return static_cast<WebBrowser*>(data); }

std::wstring Property(JSCValue* object, const char* name) {
  JSCValue* value = web::WebKit().jsc_value_object_get_property(object, name);
  std::wstring text;
  if (web::WebKit().jsc_value_is_string(value)) {
    char* utf8 = web::WebKit().jsc_value_to_string(value);
    text = Text(utf8);
    g_free(utf8);
  }
  g_object_unref(value);
  return text;
}

WebValue ArgumentOf(JSCValue* wrapped) {
  WebValue arg;
  if (web::WebKit().jsc_value_object_has_property(wrapped, "s")) {
    arg.kind = WebValue::kString;
    arg.text = Property(wrapped, "s");
  } else if (web::WebKit().jsc_value_object_has_property(wrapped, "n")) {
    JSCValue* n = web::WebKit().jsc_value_object_get_property(wrapped, "n");
    arg.kind = WebValue::kNumber;
    arg.number = web::WebKit().jsc_value_to_double(n);
    g_object_unref(n);
  } else if (web::WebKit().jsc_value_object_has_property(wrapped, "b")) {
    JSCValue* b = web::WebKit().jsc_value_object_get_property(wrapped, "b");
    arg.kind = WebValue::kBool;
    arg.flag = web::WebKit().jsc_value_to_boolean(b);
    g_object_unref(b);
  } else if (web::WebKit().jsc_value_object_has_property(wrapped, "z")) {
    arg.kind = WebValue::kNull;
  }
  return arg;
}

std::vector<WebValue> ArgumentsOf(JSCValue* message) {
  std::vector<WebValue> args;
  JSCValue* list = web::WebKit().jsc_value_object_get_property(message, "args");
  if (web::WebKit().jsc_value_is_array(list)) {
    JSCValue* length = web::WebKit().jsc_value_object_get_property(list, "length");
    const int count = web::WebKit().jsc_value_to_int32(length);
    g_object_unref(length);
    for (int i = 0; i < count; ++i) {
      JSCValue* item = web::WebKit().jsc_value_object_get_property_at_index(list, static_cast<guint>(i));
      if (web::WebKit().jsc_value_is_object(item)) args.push_back(ArgumentOf(item));
      g_object_unref(item);
    }
  }
  g_object_unref(list);
  return args;
}

}  // namespace

void WebBrowser::Signals::Connect(WebBrowser* browser) {
  GObject* view = G_OBJECT(browser->view_);
  g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), browser);
  g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), browser);
  g_signal_connect(view, "notify::title", G_CALLBACK(OnTitle), browser);
  g_signal_connect(view, "notify::estimated-load-progress", G_CALLBACK(OnProgress), browser);
  g_signal_connect(view, "mouse-target-changed", G_CALLBACK(OnMouseTarget), browser);
  g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), browser);
  g_signal_connect(view, "create", G_CALLBACK(OnCreate), browser);
  g_signal_connect(view, "script-dialog", G_CALLBACK(OnScriptDialog), browser);
  WebKitUserContentManager* content = web::WebKit().webkit_web_view_get_user_content_manager(reinterpret_cast<WebKitWebView*>(view));
  const std::string detailed = std::string("script-message-received::") + web::kMessageHandler;
  g_signal_connect(content, detailed.c_str(), G_CALLBACK(OnScriptMessage), browser);
  web::WebKit().webkit_user_content_manager_register_script_message_handler_in_world(content, web::kMessageHandler,
                                                                       web::kBridgeWorld);
  // Every document gets the bridge, also before the host offers window.external: inner frames
  // report their document complete through it.
  const std::string source = web::BridgeScript();
  WebKitUserScript* script =
      web::WebKit().webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, web::kBridgeWorld, nullptr, nullptr);
  web::WebKit().webkit_user_content_manager_add_script(content, script);
  web::WebKit().webkit_user_script_unref(script);
}

void WebBrowser::Signals::Disconnect(WebBrowser* browser) {
  GObject* view = G_OBJECT(browser->view_);
  g_signal_handlers_disconnect_by_data(view, browser);
  WebKitUserContentManager* content = web::WebKit().webkit_web_view_get_user_content_manager(reinterpret_cast<WebKitWebView*>(view));
  g_signal_handlers_disconnect_by_data(content, browser);
  web::WebKit().webkit_user_content_manager_unregister_script_message_handler_in_world(content, web::kMessageHandler,
                                                                         web::kBridgeWorld);
}

void WebBrowser::Signals::UpdateCommands(WebBrowser* browser) {
  WebKitWebView* view = reinterpret_cast<WebKitWebView*>(browser->view_);
  const bool back = web::WebKit().webkit_web_view_can_go_back(view);
  const bool forward = web::WebKit().webkit_web_view_can_go_forward(view);
  if (!browser->sink_) return;
  if (back != browser->canGoBack_) browser->sink_->CommandStateChange(CSC_NAVIGATEBACK, back);
  if (forward != browser->canGoForward_) browser->sink_->CommandStateChange(CSC_NAVIGATEFORWARD, forward);
  browser->canGoBack_ = back;
  browser->canGoForward_ = forward;
}

void WebBrowser::Signals::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  WebBrowser* browser = BrowserOf(data);
  WebBrowserEvents* sink = browser->sink_;
  if (!sink) return;
  const std::wstring uri = Text(web::WebKit().webkit_web_view_get_uri(view));
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      sink->DownloadBegin();
      break;
    case WEBKIT_LOAD_COMMITTED: {
      GTlsCertificateFlags errors{};
      GTlsCertificate* certificate = nullptr;
      const bool tls = web::WebKit().webkit_web_view_get_tls_info(view, &certificate, &errors);
      // 0 for a page sent in the clear, 5 (strong encryption) for one over TLS.
      sink->SetSecureLockIcon(tls && certificate && errors == 0 ? 5 : 0);
      UpdateCommands(browser);
      sink->NavigateComplete2(uri);
      break;
    }
    case WEBKIT_LOAD_FINISHED:
      sink->DownloadComplete();
      UpdateCommands(browser);
      sink->DocumentComplete(uri, true);
      break;
    default:
      break;
  }
}

gboolean WebBrowser::Signals::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  WebBrowserEvents* sink = BrowserOf(data)->sink_;
  bool cancel = false;
  if (sink) sink->NavigateError(Text(uri), error ? error->code : 0, &cancel);
  // Not cancelled: WebKit shows its own error page.
  return cancel;
}

void WebBrowser::Signals::OnTitle(GObject* view, GParamSpec*, gpointer data) {
  WebBrowserEvents* sink = BrowserOf(data)->sink_;
  if (!sink) return;
  sink->TitleChange(Text(web::WebKit().webkit_web_view_get_title(reinterpret_cast<WebKitWebView*>(view))));
}

void WebBrowser::Signals::OnProgress(GObject* view, GParamSpec*, gpointer data) {
  WebBrowserEvents* sink = BrowserOf(data)->sink_;
  if (!sink) return;
  const double progress = web::WebKit().webkit_web_view_get_estimated_load_progress(reinterpret_cast<WebKitWebView*>(view));
  sink->ProgressChange(static_cast<LONG>(progress * 10000), 10000);
}

void WebBrowser::Signals::OnMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer data) {
  WebBrowserEvents* sink = BrowserOf(data)->sink_;
  if (!sink) return;
  sink->StatusTextChange(web::WebKit().webkit_hit_test_result_context_is_link(hit) ? Text(web::WebKit().webkit_hit_test_result_get_link_uri(hit))
                                                                     : std::wstring());
}

gboolean WebBrowser::Signals::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                             WebKitPolicyDecisionType type, gpointer data) {
  WebBrowserEvents* sink = BrowserOf(data)->sink_;
  if (!sink) return FALSE;
  bool cancel = false;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    WebKitNavigationAction* action = web::WebKit().webkit_navigation_policy_decision_get_navigation_action(
        reinterpret_cast<WebKitNavigationPolicyDecision*>(decision));
    sink->NewWindow2(Text(web::WebKit().webkit_uri_request_get_uri(web::WebKit().webkit_navigation_action_get_request(action))),
                     &cancel);
  } else if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // Only a response tells whether a navigation is the page's own: the page's document is about
    // to be replaced. Frames' navigations, and loads that get no answer, are not announced.
    auto* response = reinterpret_cast<WebKitResponsePolicyDecision*>(decision);
    if (!web::WebKit().webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
    sink->BeforeNavigate2(Text(web::WebKit().webkit_uri_request_get_uri(
                              web::WebKit().webkit_response_policy_decision_get_request(response))),
                          &cancel);
  }
  if (!cancel) return FALSE;
  web::WebKit().webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A page that opens a window gets a browser window of its own, outside the client's pages.
GtkWidget* WebBrowser::Signals::OnCreate(WebKitWebView* view, WebKitNavigationAction*, gpointer) {
  GtkWidget* related = web::WebKit().webkit_web_view_new_with_related_view(view);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), related);
  g_signal_connect_swapped(related, "ready-to-show", G_CALLBACK(gtk_widget_show_all), window);
  g_signal_connect_swapped(related, "close", G_CALLBACK(gtk_widget_destroy), window);
  return related;
}

gboolean WebBrowser::Signals::OnScriptDialog(WebKitWebView*, WebKitScriptDialog*, gpointer data) {
  return BrowserOf(data)->silent_;
}

void WebBrowser::Signals::OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  WebBrowser* browser = BrowserOf(data);
  JSCValue* message = web::WebKit().webkit_javascript_result_get_js_value(result);
  if (!web::WebKit().jsc_value_is_object(message)) return;
  if (web::WebKit().jsc_value_object_has_property(message, "complete")) {
    if (browser->sink_) browser->sink_->DocumentComplete(Property(message, "complete"), false);
    return;
  }
  Call(browser, message);
}

void WebBrowser::Signals::Call(WebBrowser* browser, JSCValue* message) {
  if (!browser->external_) return;
  const std::wstring name = Property(message, "call");
  bool known = false;
  for (const std::wstring& offered : browser->external_->ExternalNames()) known = known || offered == name;
  if (!known) return;
  WebCaller caller;
  caller.origin = Property(message, "origin");
  caller.topOrigin = web::OriginOf(Text(web::WebKit().webkit_web_view_get_uri(reinterpret_cast<WebKitWebView*>(browser->view_))));
  // Set by the bridge world from its own document: a page can neither reach the handler nor
  // choose this origin.
  if (caller.origin.empty()) caller.origin = L"null";
  browser->external_->ExternalCall(name, ArgumentsOf(message), caller);
}

}  // namespace Platform

// WebKit's signals of a browser's view turned into the browser's events (internal to the area).
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "Platform/webbrowser/WebBrowser.h"

namespace Platform {

struct WebBrowser::Signals {
  static void Connect(WebBrowser* browser);
  static void Disconnect(WebBrowser* browser);

  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data);
  static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error, gpointer data);
  static void OnTitle(GObject* view, GParamSpec*, gpointer data);
  static void OnProgress(GObject* view, GParamSpec*, gpointer data);
  static void OnMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer data);
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data);
  static GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer data);
  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog*, gpointer data);
  static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data);

  static void UpdateCommands(WebBrowser* browser);
  static void Call(WebBrowser* browser, JSCValue* message);
};

}  // namespace Platform

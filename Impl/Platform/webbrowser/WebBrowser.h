// The embedded web browser: a web view (WebKitGTK) shown by a child window at its place in the
// top-level window. Every browser of the process shares one ephemeral context (nothing is kept
// on disk), hardware acceleration is off, and requests may be routed through a proxy setting of
// the area. The browser lives on the display's thread and reports to its sink there; the page's
// window.external object is forwarded to a host object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/user/UserTypes.h"

namespace Platform {

// A value a page passed to window.external: only a string carries text.
struct WebValue {
  enum Kind { kUndefined, kNull, kBool, kNumber, kString };
  Kind kind = kUndefined;
  bool flag = false;
  double number = 0;
  std::wstring text;
};

// Commands of CommandStateChange.
enum : LONG { CSC_NAVIGATEFORWARD = 1, CSC_NAVIGATEBACK = 2 };

// The browser's events. A cancel flag starts false; setting it stops what the event announces.
class WebBrowserEvents {
 public:
  virtual void StatusTextChange(const std::wstring&) {}
  virtual void ProgressChange(LONG /*progress*/, LONG /*progressMax*/) {}
  virtual void CommandStateChange(LONG /*command*/, bool /*enable*/) {}
  virtual void DownloadBegin() {}
  virtual void DownloadComplete() {}
  virtual void TitleChange(const std::wstring&) {}
  virtual void PropertyChange(const std::wstring&) {}
  // The page itself is about to show `url` (typed, asked for or a link followed): its answer
  // came, the document has not changed yet. WebKit tells which frame a navigation is for only
  // by then, so inner frames' navigations, and loads that get no answer at all, are not
  // announced here (inner frames' documents report DocumentComplete).
  virtual void BeforeNavigate2(const std::wstring& /*url*/, bool* /*cancel*/) {}
  virtual void NewWindow2(const std::wstring& /*url*/, bool* /*cancel*/) {}
  virtual void NavigateComplete2(const std::wstring& /*url*/) {}
  // For the page and for every inner frame, with the URL of the document that completed.
  virtual void DocumentComplete(const std::wstring& /*url*/, bool /*topLevel*/) {}
  virtual void NavigateError(const std::wstring& /*url*/, LONG /*status*/, bool* /*cancel*/) {}
  virtual void SetSecureLockIcon(LONG /*state*/) {}

 protected:
  ~WebBrowserEvents() = default;
};

// Where a window.external call came from: the origin of the calling document ("scheme://host"
// or "scheme://host:port", "null" for documents without one) and that of the page's top document.
struct WebCaller {
  std::wstring origin;
  std::wstring topOrigin;
};

// What the page sees as window.external: methods of these names (matched without case).
class WebExternal {
 public:
  virtual std::vector<std::wstring> ExternalNames() const = 0;
  // `name` as ExternalNames() spells it; arguments in the order the page wrote them.
  virtual void ExternalCall(const std::wstring& name, const std::vector<WebValue>& args, const WebCaller& caller) = 0;

 protected:
  ~WebExternal() = default;
};

class WebBrowser {
 public:
  // A browser shown by `host` (a child window); null without a display, or when the calling
  // thread is not the display's.
  static std::unique_ptr<WebBrowser> Create(HWND host);
  ~WebBrowser();
  WebBrowser(const WebBrowser&) = delete;
  WebBrowser& operator=(const WebBrowser&) = delete;

  void Advise(WebBrowserEvents* sink) { sink_ = sink; }
  // Takes effect for the documents loaded from then on.
  void SetExternal(WebExternal* external);

  // "about:blank" for an empty address.
  void Navigate(const std::wstring& url);
  void GoBack();
  void GoForward();
  void Refresh();
  void Stop();
  std::wstring LocationURL() const;
  std::wstring LocationName() const;
  bool Busy() const;

  // No script dialogs (alert, confirm, prompt) while silent.
  void put_Silent(bool silent) { silent_ = silent; }
  bool get_Silent() const { return silent_; }
  // The top-level window that shows the browser fills the screen.
  void put_FullScreen(bool fullScreen);
  bool get_FullScreen() const { return fullScreen_; }

  // Calls the page's global function `name` with string arguments and waits for it; false when
  // there is no document, no such function, or it threw.
  bool CallFunction(const std::wstring& name, const std::vector<std::wstring>& args);
  // Runs a statement in the page; false when it could not run or threw.
  bool ExecScript(const std::wstring& statement);
  // A picture of the whole laid-out document, also what lies beyond the window, as a 32-bit
  // bitmap the caller deletes; null when there is no document or WebKit could not draw it.
  HBITMAP SnapshotDocument();

  // A key or mouse message the host's loop forwards: the page has the input focus on the desktop,
  // so the desktop gave the page the input itself (its typing, its clipboard keys); false when
  // the page does not have the focus or the message is no key or mouse message.
  bool TookInput(UINT message) const;

  // The GtkWidget (a WebKitWebView), for tests.
  void* Widget() const { return view_; }

  struct Signals;

 private:
  WebBrowser() = default;
  bool RunScript(const std::string& script);

  void* view_ = nullptr;
  HWND host_ = nullptr;
  WebBrowserEvents* sink_ = nullptr;
  WebExternal* external_ = nullptr;
  void* externalScript_ = nullptr;  // the WebKitUserScript that gives pages window.external
  bool silent_ = false;
  bool fullScreen_ = false;
  bool canGoBack_ = false;
  bool canGoForward_ = false;
};

// "scheme://host[:port]" of a URL (lower case, without user information), "null" without one.
std::wstring WebOrigin(const std::wstring& url);

// The proxy every browser of the process sends its requests through, loopback excepted; empty
// for a direct connection. Read when the process's first browser is made.
void SetWebBrowserProxy(const std::wstring& proxyUri);

}  // namespace Platform

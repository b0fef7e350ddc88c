// The script bridge of the embedded browser's pages (window.external): each known method becomes
// a UrlCommand event posted to the core, which carries it out or offers it to the frames. Every
// command carries, last, the origin of the document that asked for it ("origin") and, once the
// bridge knows its browser's window, that window before it ("browser", decimal), so that a web window carries out
// only what its own page asked; starting a program and sharing a local file are taken only from
// the system's own pages, a login ("validate", "validate_ex") only from those served over https,
// the top document's as well as the calling one's.
#pragma once

#include <string>
#include <vector>

#include "Platform/kernel/Folders.h"
#include "Platform/webbrowser/WebBrowser.h"

typedef LONG DISPID;

class NVWebExternal : public Platform::WebExternal {
 public:
  // The window of the browser whose pages this bridge serves.
  void SetBrowserWindow(HWND window) { browser_ = window; }
  // The method's dispatch identifier, the name matched without case; E_FAIL for an unknown name.
  HRESULT GetIDsOfNames(const wchar_t* name, DISPID* id) const;
  // Posts the method's command; S_OK for every known identifier (also when too few arguments
  // leave nothing to post), E_FAIL for an unknown one.
  HRESULT Invoke(DISPID id, const std::vector<Platform::WebValue>& args, const Platform::WebCaller& caller);

  std::vector<std::wstring> ExternalNames() const override;
  void ExternalCall(const std::wstring& name, const std::vector<Platform::WebValue>& args,
                    const Platform::WebCaller& caller) override;

 private:
  HWND browser_ = nullptr;
};

// The text of a browser window as the bridge names it in "browser".
std::wstring BrowserWindowText(HWND window);

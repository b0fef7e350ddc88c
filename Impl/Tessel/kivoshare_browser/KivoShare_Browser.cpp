#include "Tessel/kivoshare_browser/KivoShare_Browser.h"

#include <new>

#include "Tessel/kivoshare_browser/BrowserPage.h"

KivoShare_Browser::KivoShare_Browser() : KivoSharePlugin(new (std::nothrow) CBrowserPage()) {}

KivoShare_Browser::~KivoShare_Browser() = default;

CBrowserPage* KivoShare_Browser::Page() const { return static_cast<CBrowserPage*>(page_); }

void KivoShare_Browser::SetHandler(Handler* handler) {
  if (Page()) Page()->SetHandler(handler);
}

void KivoShare_Browser::OpenURL(const wchar_t* url) {
  if (Page() && url) Page()->OpenURL(url);
}

void KivoShare_Browser::Snapshot(const wchar_t* folder, const wchar_t* fileName) {
  if (Page() && folder && fileName) Page()->Snapshot(std::wstring(folder) + fileName);
}

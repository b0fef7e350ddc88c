// The exported class of a share plug-in that hosts an outside control, written once: the
// KivoCtrl operations on the plug-in's page object, which it owns. The concrete plug-in
// (KivoShare_Browser, ...) makes the page and adds its own operations and its Handler.
//
// Without a page object every operation does nothing and answers 0.
#pragma once

#include "Tessel/kivoshare_draw/KivoCtrl.h"

class CSharePluginPage;

class KivoSharePlugin : public KivoCtrl {
 public:
  // The member who presents the page.
  void SetHost(ULONG host) override;
  // The keys, status 1 and the page window; its handle goes to `page_window` only when the
  // window exists.
  void CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, LONG_PTR* page_window) override;
  // Status -1 and, when the window exists, message 2025 sent to it.
  void ClosePage(LONG unused) override;
  // The page info printed into a new buffer with its NUL; the printed length + 1, or 0 (and
  // `text` untouched) when the page builds none.
  UINT AllocPageInfo(char** text) override;
  // A buffer of AllocPageInfo of this library; null is ignored.
  void FreePageInfo(char* text) override;
  // Queued and, once the page is ready, applied with what came before it.
  void ParsePageInfo(const char* text) override;
  virtual ~KivoSharePlugin();

  KivoSharePlugin(const KivoSharePlugin&) = delete;
  KivoSharePlugin& operator=(const KivoSharePlugin&) = delete;

 protected:
  explicit KivoSharePlugin(CSharePluginPage* page) : page_(page) {}

  CSharePluginPage* page_;
};

// The interface every share plug-in implements for the meeting window: a page is created in a
// parent window, described as page-info text and told what the other members changed.
#pragma once

#include "Platform/user/UserTypes.h"

class KivoCtrl {
 public:
  KivoCtrl() = default;
  // Nothing is copied: only the interface is installed.
  KivoCtrl(const KivoCtrl&) {}
  KivoCtrl& operator=(const KivoCtrl&) { return *this; }

  // The user id of the member who presents the page.
  virtual void SetHost(ULONG host) = 0;
  // Creates the page window in `parent`; its handle comes back in `page_window`.
  virtual void CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, LONG_PTR* page_window) = 0;
  virtual void ClosePage(LONG unused) = 0;
  // The whole page as page-info text, freed with FreePageInfo; returns its length.
  virtual UINT AllocPageInfo(char** text) = 0;
  virtual void FreePageInfo(char* text) = 0;
  virtual void ParsePageInfo(const char* text) = 0;

 protected:
  ~KivoCtrl() = default;
};

// The page object of a share plug-in that hosts an outside control (media player, web browser,
// slide show): its keys and state in CBasePage, its page window, the page-info text it prints
// and reads, and the two messages by which the window tells the host what happened:
//
//   2024  the content changed: the handler hears of it (per plug-in); wParam 1 also sends the
//         page info.
//   2025  the page closes (sent by ClosePage): the handler's closing callback; wParam 1 (the
//         local member presents) also sends the closing page info, status -1 without content.
//
// Without a handler neither message does anything. Page info is compact UTF-8 XML: a root
// "page" with "id", "type", "creator" and "status", and while the status is above 0 one
// "content" child whose attributes are the plug-in's.
#pragma once

#include <tinyxml.h>

#include <memory>
#include <string>

#include "Platform/user/UserTypes.h"
#include "Tessel/kivoshare_draw/BasePage.h"

// What a reader takes from a page-info text: the first "page" element with all four keys, and
// its first "content" child (null when there is none).
struct PageInfoReading {
  TiXmlDocument document;
  const TiXmlElement* page = nullptr;
  const TiXmlElement* content = nullptr;
  int id = 0;
  int type = 0;
  int creator = 0;
  int status = 0;
};

// False for text that is not well-formed or lacks the page element or one of its keys.
bool ReadPageInfo(const std::string& text, PageInfoReading* reading);
// Without declaration or whitespace; an element without children ends in " />".
std::string PrintCompact(const TiXmlDocument& document);
// A copy of the printed text with its NUL in new memory, freed by FreePageInfoText; the printed
// length + 1.
UINT CopyPageInfo(const std::string& printed, char** text);
void FreePageInfoText(char* text);
// A root "page" with the keys in the order `order` names them (four of 'i', 't', 'c', 's').
std::unique_ptr<TiXmlDocument> NewPageInfo(const CBasePage& page, const char* order);
// Moves `child` over the whole client area of `parent`, where a page's hosted control lives.
void CoverClientArea(HWND parent, HWND child);

class CSharePluginPage : public CBasePage {
 public:
  enum : UINT { kMsgContentChanged = 2024, kMsgClosing = 2025 };
  // Child, visible, clip siblings, clip children.
  static constexpr DWORD kPageStyle = 0x56000000;

  // The page info as printed text; empty when the page builds none.
  std::string PrintPageInfo();
  // Builds, prints and hands the page info to the handler; the printed length, 0 without text.
  int SendPageInfo() override;
  // Messages 2024 and 2025; false for any other.
  bool OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The page window, null before it is made and after it is gone.
  virtual HWND PageWindow() const = 0;
  // Makes the page window as a child of `parent` (kPageStyle) with its hosted control.
  virtual HWND CreatePageWindow(HWND parent) = 0;
  // Message 2025's wParam: 1 when the closing page info goes out.
  virtual WPARAM ClosingFlag() const { return IsPresenter() ? 1 : 0; }

 protected:
  virtual bool HasHandler() const = 0;
  // The handler's callback for 2024 (lParam as the page posted it).
  virtual void NotifyChanged(LPARAM lParam) = 0;
  virtual void NotifyClosing() = 0;
  virtual void HandPageInfo(const char* text, int length) = 0;
};

// The handler part every plug-in's nested Handler shares: OnPageClosing and OnPageAction.
template <class Handler>
class CSharePluginPageT : public CSharePluginPage {
 public:
  void SetHandler(Handler* handler) { handler_ = handler; }
  Handler* GetHandler() const { return handler_; }

 protected:
  bool HasHandler() const override { return handler_ != nullptr; }
  void NotifyClosing() override { handler_->OnPageClosing(); }
  void HandPageInfo(const char* text, int length) override { handler_->OnPageAction(text, length); }

  Handler* handler_ = nullptr;
};

// The host control of shared slide decks (share type 5), on every member's client: the slide-show
// plug-in's page at the element "CTRL_SHARE" of "page_ppt.htm", under a bar with the steps
// (first, previous, next, last), the slide selector "n/count" and, for the presenter, open and
// close. The steps, the selector and the arrow keys move this member's own show; the presenter's
// page info (the deck once it shows, then each step) goes to the class, whose pages follow.
//
// When the control goes, the presentation application's processes that the office area started
// for it are ended; a program of the user's own is never touched, whatever it is called.
#pragma once

#include <memory>
#include <string>

#include "Tessel/kivoshare_ppt/KivoShare_PPT.h"
#include "Tessel/ui/meeting/MeetSharePluginCtrl.h"

struct HtmlCommandRecord;

class CMeetSharePPTCtrl : public CMeetSharePluginCtrl, public KivoShare_PPT::Handler {
 public:
  explicit CMeetSharePPTCtrl(CMeetShareContainer* owner);
  ~CMeetSharePPTCtrl() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"page_ppt.htm"; }
  LRESULT OnCreatePage() override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;
  BOOL OnElementKeyDown(HELEMENT target, UINT keyCode) override;

  HWND CreatePage(ULONG pageId, int type, ULONG creator, const std::wstring& localPath,
                  const std::wstring& fileUrl) override;
  // Page info that comes before the deck shows here (while it is fetched) also waits for it, so
  // that the show opens on the presenter's latest slide rather than the first.
  void ParsePageInfo(const char* text, int length) override;
  // 1 without plug-in.
  int GetPageCount() override;
  int GetCurrentPosition() override;

  // KivoShare_PPT::Handler.
  // The selector, and the body's "deck" (whether a deck shows), follow the show.
  void OnPagesChanged() override;
  void OnPageClosing() override {}
  // Followers do not echo the presenter's page info back into the meeting.
  void OnPageAction(const char* text, int length) override;

  // "CMD_OPEN": a deck chosen in the open dialog becomes a new page of the container.
  void OpenDeck();
  // "CMD_CLOSE": after the question, the share page is asked to close this page (UI::ClosePage).
  void AskToClose();
  KivoShare_PPT* Plugin() const { return plugin_.get(); }

 private:
  BOOL OnHtmlCommand(int kind, const HtmlCommandRecord& command);

  std::unique_ptr<KivoShare_PPT> plugin_;
  // The latest page info that came before the deck showed.
  std::string waiting_;
};

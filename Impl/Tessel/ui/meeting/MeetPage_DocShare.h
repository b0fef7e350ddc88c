// The document share page (page type 3, "meetshare_doc.htm", in a private class
// "meetshare_doc_private.htm"): what the presenter shows the class — documents, pictures, slide
// decks, media files, web pages, blank whiteboard pages and screen snapshots — one tab each, with
// the page lists of kind 1.
//
// Rights: the user may operate (close tabs, control the pages) as the chairman, or in a private
// class from anywhere in the microphone queue; the user may share in a private class always,
// elsewhere as the chairman; slide decks and media files only the chairman shares. Pictures that
// reach the meeting window (UI::ImageFileT) and dropped files are shared only with the share
// right and after the user confirmed the file's name.
//
// The strip's home tab holds the page's own start page (element "CTRL_HOMEPAGE"), so the lesson
// stays in sight while the class shares; it fills itself from the class information like the
// window's start page.
#pragma once

#include <string>

#include "Platform/user/DropFiles.h"
#include "Tessel/ui/meeting/MeetPage_StartPage.h"
#include "Tessel/ui/meeting/MeetSharePage.h"

class CMeetPage_DocShare : public CMeetSharePage {
 public:
  static constexpr int kPageType = 3;
  static constexpr int kListKind = 1;
  // A selection change goes out at most this often.
  static constexpr DWORD kSendGapMs = 3000;
  // The open-file dialog's filters.
  enum : DWORD { kFilterFiles = 0x107, kFilterSlides = 0x02, kFilterMedia = 0x18 };

  explicit CMeetPage_DocShare(MEET::CMeetClient& client);

  std::wstring GetHtmlFile() const override;
  int GetPageType() const override { return kPageType; }
  LRESULT OnCreatePage() override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  CMeetShareBaseCtrl* AddPage(ULONG id, int type, ULONG creator, const std::wstring& localPath,
                              const std::wstring& fileUrl, const std::string& pageInfo) override;
  CMeetShareBaseCtrl* UpdatePage(ULONG id, int type, int status, ULONG creator, const std::wstring& fileUrl,
                                 const std::string& pageInfo) override {
    return UpdateListed(id, type, status, creator, fileUrl, pageInfo, false);
  }
  // A picture of this computer as a new image page.
  CMeetShareBaseCtrl* ShareImageFile(const std::wstring& path);

  // The share type of a chosen file by its extension: documents 2, media 9, anything else 4.
  static int TypeOfFile(const std::wstring& path);
  bool MayOperate() const;
  bool MayShare() const;
  CMeetPage_StartPage& StartPage() { return startPage_; }

 protected:
  BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) override;
  void OnPageTimer() override;
  void OnMeetChanged(const UI::MeetChangedT<UI::UiData>& changed) override;
  void OnCacheLoaded(const std::string& text) override;
  bool MayClosePages() const override { return MayOperate(); }
  bool MayAddPages() const override { return MayShare(); }
  bool MaySendPages(int userId) const override;

 private:
  bool OnShareCommand(const std::wstring& id);
  void ShareChosenFile(DWORD filter, int type);
  void ShareWebPage();
  void ShareSnapshot();
  void OnDropFiles(HDROP drop);
  void OnImageFile(const std::wstring& path);
  // The user's yes to sharing the file under that text's "%NAME%".
  bool Confirmed(const wchar_t* key, const std::wstring& path);

  // Without the start button: the class bar has the teacher's.
  CMeetPage_StartPage startPage_;
};

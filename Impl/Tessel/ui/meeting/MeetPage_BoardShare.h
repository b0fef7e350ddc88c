// The class whiteboard (page type 2, "meetshare_whiteboard.htm"): blank whiteboard pages, one tab
// each, with the page lists of kind 2. Only the chairman adds and closes pages and sends a changed
// selection; the chairman and everybody in the microphone queue draw on them (the controls' host).
#pragma once

#include <string>

#include "Tessel/ui/meeting/MeetSharePage.h"

class CMeetPage_BoardShare : public CMeetSharePage {
 public:
  static constexpr int kPageType = 2;
  static constexpr int kListKind = 2;
  // The selection goes out at most once in this window.
  static constexpr DWORD kSendWindowMs = 5000;

  explicit CMeetPage_BoardShare(MEET::CMeetClient& client);

  std::wstring GetHtmlFile() const override { return L"meetshare_whiteboard.htm"; }
  int GetPageType() const override { return kPageType; }
  LRESULT OnCreatePage() override;
  LRESULT OnDestoryPage() override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // The local path and the address are not a whiteboard page's.
  CMeetShareBaseCtrl* AddPage(ULONG id, int type, ULONG creator, const std::wstring& localPath,
                              const std::wstring& fileUrl, const std::string& pageInfo) override;
  CMeetShareBaseCtrl* UpdatePage(ULONG id, int type, int status, ULONG creator, const std::wstring& fileUrl,
                                 const std::string& pageInfo) override {
    return UpdateListed(id, type, status, creator, fileUrl, pageInfo, true);
  }

  bool MayOperate() const { return MaySendPages(Self()); }

 protected:
  void OnPageTimer() override;
  void OnMeetChanged(const UI::MeetChangedT<UI::UiData>& changed) override;
  void OnCacheLoaded(const std::string& text) override;
  bool MayClosePages() const override { return IsChairman(Self()); }
  bool MaySendPages(int userId) const override { return IsChairman(userId) || InMicQueue(userId); }

 private:
  void AddBoardPage();
};

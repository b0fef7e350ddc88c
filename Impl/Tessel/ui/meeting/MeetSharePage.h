// What the document and whiteboard share pages have in common: a meeting page that is at the same
// time the page-list container of its shared pages, one tab of its strip (ShareTabs.h) per page.
// The presenter's client sends the page list into the meeting as one compressed record
// (MEET::BinaryData2T) of the page's own list kind; every member applies the lists of its kind
// that are meant for it, from a member entitled to send them, and keeps the list in the
// meeting's cache under the page's own name.
//
// The derived page decides the rights, what its timer sends and how it follows a change of the
// meeting. User-interface thread only.
#pragma once

#include <string>

#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/meeting/MeetPage.h"
#include "Tessel/ui/meeting/MeetShareContainer.h"
#include "Tessel/ui/meeting/ShareTabs.h"

class CMeetSharePage : public CMeetPage, public CMeetShareContainer {
 public:
  typedef MEET::BinaryData2T<MEET::MeetData> PageListRecord;
  // The page timer: the cache and the pending selection.
  static constexpr UINT_PTR kPageTimer = 2000;
  static constexpr UINT kPageTimerMs = 1000;
  static constexpr DWORD kCacheSaveMs = 45000;
  // A received list is never inflated beyond this.
  static constexpr uint32_t kMostListBytes = 4u << 20;

  CMeetSharePage(MEET::CMeetClient& client, int listKind, const wchar_t* cacheName);
  ~CMeetSharePage() override;

  HWND GetHwnd() override { return m_hWnd; }
  HWND GetHostWindow() override { return m_hWnd; }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  LRESULT OnDocumentComplete() override;
  LRESULT OnDestoryPage() override;
  int OnButtonClick(HELEMENT target) override;
  int OnElementExpanded(HELEMENT element, BOOL expanded) override;
  int SavePageState(std::string& out) override;
  void LoadPageState(std::string text) override { LoadPages(text); }

  void RemovePage(ULONG id) override { tabs_.RemoveTab(id); }
  void SelectPage(ULONG id) override { tabs_.SelectTabById(id); }
  void SendPages(ULONG targetUser, const std::string& text) override;
  // The meeting clock's second; the next free one when a page of this client has it already (two
  // shares within a second).
  ULONG NewPageId() override;
  void SaveCache(const std::wstring& folder) override;
  void LoadCache(const std::wstring& folder) override;

  CShareTabs& Tabs() { return tabs_; }
  // An address of the meeting's file server (its host), over http, https or ftp.
  bool IsFileServerUrl(const std::wstring& url) const;
  std::wstring FileServer() const;
  int ListKind() const { return listKind_; }

 protected:
  BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) override;
  virtual void OnPageTimer() = 0;
  virtual void OnMeetChanged(const UI::MeetChangedT<UI::UiData>& changed) = 0;
  // The cache's list was applied: how the chairman tells the class.
  virtual void OnCacheLoaded(const std::string& text) = 0;
  // The user may close pages (a tab's close box).
  virtual bool MayClosePages() const = 0;
  // The user may share pages of this kind (the page's choices).
  virtual bool MayAddPages() const { return IsChairman(Self()); }
  // The body attributes the page's choices follow: "chairman" and "may-share".
  void ShowRights();
  // A member whose page lists this client applies: the one who may present pages of this kind.
  virtual bool MaySendPages(int userId) const = 0;

  // A page's control and its tab: the control takes the page's text when there is one, else the
  // page becomes the current one and its tab is selected. Null (and no tab) without a control.
  CMeetShareBaseCtrl* ShowPage(const ShareCtrlParams& params, const std::string& pageInfo, const std::wstring& title);
  // A listed page: the control it has (null when the list removes it), else a new page made by
  // AddPage, which the answer holds only when `returnNew`. A file page is made only for an
  // address on the meeting's file server.
  CMeetShareBaseCtrl* UpdateListed(ULONG id, int type, int status, ULONG creator, const std::wstring& fileUrl,
                                   const std::string& pageInfo, bool returnNew);

  int Self() const;
  bool IsChairman(int userId) const;
  bool InMicQueue(int userId) const;
  bool IsPrivateClass() const;
  bool InDrawMode() const;
  ULONG SelectedPageId() const { return tabs_.GetSelectedPageId(); }
  // Marks the selection as changed, or not, with an atomic exchange.
  void SetSelectionChanged(bool changed);
  bool SelectionChanged() const { return selectionChanged_ != 0; }

  CShareTabs tabs_;

 private:
  void OnPageList(const PageListRecord& record, int* handled);

  const int listKind_;
  const wchar_t* const cacheName_;
};

// The main window (frame kind 1001): the logged-in user's window. Its page "main.htm" carries the
// own profile header (name, status, personal message, avatar, unread notices, a command bar by
// role), the tab strip with the contact lists in the widget CTRL_TAB, the applications box, seven
// pop-up menus and, optionally, a login box that submits as the login window does. The window
// lives while the client is online: the close button only hides it then.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/main/LoginSubmit.h"
#include "Tessel/ui/main/MainTabView.h"

class CMainView : public htmlayout::CHTMLView<CMainView> {
 public:
  static constexpr int kFrameKind = FrameKind::kMain;
  typedef UI::AppinfoT<SmartData::IData> AppInfo;

  std::wstring GetHtmlFile() const override { return L"main.htm"; }
  std::wstring GetCaption() const override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL request) override;
  LRESULT OnDocumentComplete() override;
  int OnEditValueChanged(HELEMENT target, BOOL handled) override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;
  int OnMenuItemClick(HELEMENT source, HELEMENT item) override;
  int OnOpenApp(const wchar_t* url) override;
  // A page item's link, in the default browser or in the web window; only web addresses.
  int OnOpenLink(const wchar_t* url) override;
  int OnPopupLink(const wchar_t* url) override;

  // Meetings: a new one named after the user, one by its number, the user's classroom.
  LRESULT StartInstantMeeting();
  LRESULT ShowJoinMeetingDialog();
  LRESULT OnClassroom();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // Login box.
  int OnLogin();
  void OnUiData_LoginFailed();
  // Client state and close request.
  void OnUiData_ClientStateChanged(int state);
  void OnUiData_CloseQuery();

  // Menus, refreshed each time one pops up.
  void UpdateConfMenu(htmlayout::dom::element menu);
  void UpdateContactMenu(htmlayout::dom::element menu);
  void UpdateHelpMenu(htmlayout::dom::element menu);
  void UpdateLanguageMenu(htmlayout::dom::element menu);
  void UpdateOptionsMenu(htmlayout::dom::element menu);
  void UpdateStatusMenu(htmlayout::dom::element menu);
  void FillRecentMeetingsMenu(htmlayout::dom::element menu);
  void SetMyStatus(int status);
  void SetTheme(int theme);
  void ChangeLanguage(const std::wstring& code);

  // Header and applications.
  void OnUiData_PersonInfoChanged();
  void EditPersonalMessage(const std::wstring& text);
  void ShowAvatar();
  void ShowInfoCount();
  int OnUiData_Apps(const UI::AppsT<UI::UiData>& list);
  void LoadApps();

  int GetAttempts() const { return attempts_; }
  const std::map<std::wstring, std::shared_ptr<AppInfo>>& GetApps() const { return apps_; }

 protected:
  // Broadcast events and messages the main view leaves to the tab strip of CTRL_TAB; TRUE when it
  // handled them.
  virtual BOOL OfferToTabStrip(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The login box's hand-over to the core (SubmitLogin); a view that stands in for the core may
  // replace it.
  virtual LoginSubmission Submit(const LoginForm& form) { return SubmitLogin(form); }

 private:
  BOOL OnUiEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  BOOL OnCommand(int code, const std::wstring& id, HELEMENT element, LRESULT& result);
  BOOL OnMenuPopup(const std::wstring& id, HELEMENT menu);
  void OpenMenuAt(const char* id, HELEMENT anchor);
  BOOL OnMenuCommand(const std::wstring& id);
  BOOL OnClickCommand(const std::wstring& id);
  BOOL OnButtonCommand(const std::wstring& id, LRESULT& result);
  // The windows, pages and meetings the commands open; FALSE for any other command.
  BOOL OnOpenCommand(const std::wstring& id);
  // Asks with the text of `key`; on OK asks the core to end with `code` (1001 exit, 1002 log off).
  void ConfirmExit(const wchar_t* key, int code);
  void OnEditOk();
  void SetText(const char* id, const std::wstring& text);
  void SetAlert(const std::wstring& text);
  void ShowCommandBar();
  htmlayout::dom::element Find(const char* id) const;
  HWND Frame() const;

  HWND frame_ = nullptr;
  int attempts_ = 0;
  std::wstring password_;
  std::wstring account_;
  std::wstring loginName_;
  std::wstring domain_;
  std::wstring fileServer_;
  std::wstring institution_;
  std::map<std::wstring, std::shared_ptr<AppInfo>> apps_;
  CMainTabView tabs_;
};

typedef htmlayout::CHTMLFrameT<CMainView, CMainFramePolicy> CMainFrame;

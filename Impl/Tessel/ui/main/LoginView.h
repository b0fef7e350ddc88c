// The login window (frame kind 3008): the window the client shows while nobody is logged in. It
// validates the form and hands the login to the core (LoginSubmit.h), then follows the client's
// state: a page of its own while logging in and while logging off, the reason of a failed login,
// and automatic retries after a lost connection or at start-up.
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/main/LoginSubmit.h"

class CLoginView : public htmlayout::CHTMLView<CLoginView> {
 public:
  static constexpr int kFrameKind = FrameKind::kLogin;
  // The retry timer, the timer that follows a login's progress, and the view's own message that
  // logs in.
  static constexpr UINT_PTR kRetryTimer = 1605;
  static constexpr UINT_PTR kProgressTimer = 1606;
  static constexpr UINT kProgressPeriodMs = 100;
  static constexpr UINT kMsgAutoLogin = 1126;
  // After a lost connection the window logs in again by itself, first after 5 s, each wait twice
  // the one before up to 5 min, for as long as the network stays away.
  static constexpr UINT kFirstRetryMs = 5000;
  static constexpr UINT kLongestRetryMs = 300000;

  std::wstring GetHtmlFile() const override { return page_; }
  std::wstring GetCaption() const override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL) override { return 0; }
  LRESULT OnDocumentComplete() override;
  int OnEditValueChanged(HELEMENT target, BOOL handled) override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;
  int OnMenuItemClick(HELEMENT source, HELEMENT item) override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  void LoadLoginSettings(int code);
  int FillInstitutions();
  int OnLogin();
  void OnClientOnline();
  void ShowAvatar(const std::wstring& account);
  void ShowBanner(const std::wstring& banner);
  void ShowStatusButton(int status);
  void UpdateStatusMenu(htmlayout::dom::element menu);

  int GetAttempts() const { return attempts_; }

 protected:
  // The hand-over to the core (SubmitLogin); a view that stands in for the core may replace it.
  virtual LoginSubmission Submit(const LoginForm& form) { return SubmitLogin(form); }
  int GetChosenStatus() const { return chosenStatus_; }

 private:
  BOOL OnCommand(const std::wstring& id, int code, HELEMENT element);
  void OnClientStateChanged(int state, int code);
  // Loads the page and tells its "form-bottom" which state it shows.
  bool ShowPage(const wchar_t* page, const wchar_t* view);
  // The next automatic login: at once for the start-up login, else after the growing wait.
  void ScheduleRetry(bool atOnce);
  // The logging-in page's bar at the core's progress.
  void ShowProgress();
  void SetAlert(const std::wstring& key);
  void OpenOutsideService(const wchar_t* key);
  void ShowOutsideServices();
  // A pending command that would log in by token runs once the user confirmed it; one that names
  // an account fills it in and asks for its password.
  void RunPendingLogin();
  void AskPasswordOf(const std::wstring& account);
  // The alert that this desktop cannot remember the password, when the user asked for it.
  void TellWhenNotRemembered(bool asked);
  htmlayout::dom::element Find(const char* id) const;

  HWND frame_ = nullptr;
  int attempts_ = 0;
  // The automatic logins since the connection was lost, and the timed ones among them: the
  // client closes every window when a login fails, so a run of them outlives each login window.
  static int reconnects_;
  static int waits_;
  std::wstring password_;
  bool passwordRemembered_ = false;  // password_ is the core's remembered form
  std::wstring account_;
  std::wstring loginName_;
  std::wstring domain_;
  std::wstring fileServer_;
  std::wstring institution_;
  int chosenStatus_ = -1;
  int shownProgress_ = -1;
  std::wstring page_ = L"login.htm";
};

typedef htmlayout::CHTMLFrameT<CLoginView, CLoginFramePolicy> CLoginFrame;

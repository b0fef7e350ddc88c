// The user-information settings frame (frame kind 3007): the logged-in user's own information on
// the web pages configured in [im] (information, password, head picture, more), found again by the
// user it shows and its parameter.
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/CfgPage.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/NVWebCtrl.h"

class CCfgUser : public CCfgPage {
 public:
  static constexpr int kFrameKind = FrameKind::kMyInfo;

  std::wstring GetHtmlFile() const override { return L"cfguser.htm"; }
  std::wstring GetCaption() const override;
  // Shows the friend-authentication value the core holds; 1.
  BOOL Reload() override;
  // The web pages store their own forms; the friend-authentication value goes to the directory
  // server and, once it took it, to the core.
  void Update() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

  const NVWebCtrl& Info() const { return info_; }
  const NVWebCtrl& Password() const { return password_; }
  const NVWebCtrl& Head() const { return head_; }
  const NVWebCtrl& More() const { return more_; }

 private:
  void SendFriendAuth();

  NVWebCtrl info_;
  NVWebCtrl password_;
  NVWebCtrl head_;
  NVWebCtrl more_;
};

typedef htmlayout::CHTMLFrameT<CCfgUser, CConfigFramePolicy> CCfgUserFrame;

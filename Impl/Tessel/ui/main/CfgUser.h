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
  static constexpr int kFrameKind = FrameKind::kProfile;

  std::wstring GetHtmlFile() const override { return L"cfguser.htm"; }
  std::wstring GetCaption() const override;
  // Shows the friend-authentication value the core holds; 1.
  int Reload() override;
  // The web pages store their own forms; the friend-authentication value goes to the directory
  // server and, once it took it, to the core.
  void Update() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  LRESULT on_create_control(LPNMHL_CREATE_CONTROL request) override;
  LRESULT on_destroy_control(LPNMHL_DESTROY_CONTROL notice) override;

  const NVWebCtrl& Info() const { return info_; }
  const NVWebCtrl& Password() const { return password_; }
  const NVWebCtrl& Head() const { return head_; }
  const NVWebCtrl& More() const { return more_; }

 private:
  void RefreshProfile();
  void SendFriendAuth();

  NVWebCtrl info_;
  NVWebCtrl password_;
  NVWebCtrl head_;
  NVWebCtrl more_;
};

// Every settings frame: 500 x 350, centred in the work area and kept inside its right and bottom
// edges.
class CConfigFramePolicy {
 public:
  static constexpr int kDefaultWidth = 500;
  static constexpr int kDefaultHeight = 350;
  static BOOL GetFrameRect(RECT& rect);
  static DWORD GetWndStyle() { return 0x06CF0000; }
  static DWORD GetWndExStyle() { return WS_EX_APPWINDOW | WS_EX_WINDOWEDGE; }
  static bool RegisterWithCore() { return true; }
};

typedef htmlayout::CHTMLFrameT<CCfgUser, CConfigFramePolicy> CCfgUserFrame;

// The user-information settings frame (frame kind 3007): the logged-in user's information pages,
// found again by the user it shows, its parameter and its panel.
#pragma once

#include <string>

#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CCfgUser : public htmlayout::CHTMLView<CCfgUser> {
 public:
  static constexpr int kFrameKind = 3007;

  // Before the window exists: the user, a parameter and the panel to open at.
  BOOL Init(int userId, int param, const wchar_t* panel) {
    userId_ = userId;
    param_ = param;
    panel_ = panel ? panel : L"";
    return TRUE;
  }
  int GetFrameKey1() const override { return userId_; }
  int GetFrameKey2() const override { return param_; }
  std::wstring GetFrameKeyText() const override { return panel_; }

 private:
  int userId_ = 0;
  int param_ = 0;
  std::wstring panel_;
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

// A user's profile card (frame kind 3005, apart from the user-information frame's 3007): name,
// personal message and avatar drawn by the client over an embedded web page with the full
// profile ([im] user_profile for oneself, friend_profile for everybody else). Keyed by the user
// and the scope it was opened from: the group or department whose member list showed the user, 0
// otherwise; a query with scope 0 finds any open card of the user, one with a scope only the card
// of that scope.
#pragma once

#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/ui/framework/CfgPage.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/NVWebCtrl.h"

class CProfilePage : public CCfgPage {
 public:
  static constexpr int kFrameKind = FrameKind::kProfile;

  std::wstring GetHtmlFile() const override { return L"profile.htm"; }
  // CAPTION_USERINF for oneself, CAPTION_FRIENDINF for anyone else.
  std::wstring GetCaption() const override;
  // The card's texts and avatar; FALSE (and the card as it was) for a user the local database
  // does not know.
  BOOL Reload() override;
  // Only for oneself: the own profile fetched again, since its web page may have changed it.
  void Update() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  LRESULT OnDocumentComplete() override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

  const NVWebCtrl& Browser() const { return browser_; }
  const std::wstring& DisplayName() const { return name_; }

 private:
  bool IsSelf() const;
  void ShowAvatar();

  NVWebCtrl browser_;
  std::wstring email_;
  std::wstring name_;
  std::wstring personmsg_;
};

typedef htmlayout::CHTMLFrameT<CProfilePage, CProfileFramePolicy> CProfileFrame;

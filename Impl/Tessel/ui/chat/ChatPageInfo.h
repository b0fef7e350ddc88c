// The chat window's information panel: web pages about the peer ([im] user_mini) and about the
// peer's classes ([im] user_course), each in its own browser, their addresses filled in with the
// peer's id and e-mail. A missing address leaves its area without a browser. Keys and mouse
// messages inside a browser go to it first.
#pragma once

#include <string>

#include "Tessel/ui/chat/ChatClient.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/framework/NVWebCtrl.h"

class CChatPage_Info : public htmlayout::CHTMLView<CChatPage_Info> {
 public:
  explicit CChatPage_Info(MSGR::IChatClient& client) : client_(client) {}
  ~CChatPage_Info() override;

  std::wstring GetHtmlFile() const override { return L"chatinfo.htm"; }
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

  const NVWebCtrl& FriendInfo() const { return friendInfo_; }
  const NVWebCtrl& ClassInfo() const { return classInfo_; }

 private:
  // The configured address for the peer, empty when none is set.
  std::wstring PeerUrl(const wchar_t* key);

  MSGR::IChatClient& client_;
  NVWebCtrl friendInfo_;
  NVWebCtrl classInfo_;
};

// The class chat (page type 1, "meetchat.htm"): the chat control in meeting mode in the element
// "CTRL_CHAT", its lines to everybody or to one member, the chairman's switch that turns chatting
// on or off for the members, posting bans and the teachers' notices. A private line is shown only
// to its sender and its target; the addressee box offers everybody and each member of the roster.
#pragma once

#include <string>

#include "Tessel/ui/framework/NVChatCtrl.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/meeting/MeetPage.h"

class CMeetPage_Chat : public CMeetPage, public chat_event {
 public:
  static constexpr int kPageType = 1;
  static constexpr UINT kChatControlId = 1601;

  explicit CMeetPage_Chat(MEET::CMeetClient& client);
  ~CMeetPage_Chat() override;

  std::wstring GetHtmlFile() const override { return L"meetchat.htm"; }
  int GetPageType() const override { return kPageType; }
  HWND GetHwnd() override { return m_hWnd; }
  BOOL PreTranslateMessage(MSG* message) override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

  // chat_event: the control's send and switch.
  void OnSendMessage(int targetId, const wchar_t* messageXml) override;
  void OnChatSwitch(bool on) override;

  // The state a late joiner receives (the meeting window calls these).
  void ChatSwitch(bool on);
  void ShowNotice(const std::wstring& text);

  NVChatCtrl& Chat() { return chat_; }

 protected:
  BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) override;

 private:
  void ShowMessage(const MEET::MeetMessageT<MEET::MeetData>& message);
  void ShowSwitch();
  void FillTargets();
  bool IsChairman() const;

  NVChatCtrl chat_;
};

// The chat window's invitation page: one voice, video or whiteboard invitation at a time with the
// window's peer, sent and answered over the messenger server ("InviteReq", "InviteAck",
// "InviteCancel"), shown in the right-hand panel while it is under way. An accepted call opens
// the call window on both sides; an accepted whiteboard joins the meeting. User-interface thread
// only: the chat view hands it the events it does not take itself.
#pragma once

#include <string>
#include <vector>

#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/ui/chat/ChatClient.h"
#include "Tessel/ui/framework/HTMLView.h"

namespace SmartData {
class IData;
}

class CChatPage_Invite : public htmlayout::CHTMLView<CChatPage_Invite> {
 public:
  static constexpr UINT_PTR kTimerId = 1902;
  // An invitation nobody answers ends after this many milliseconds.
  static constexpr DWORD kTimeout = 120000;
  // The record's states: idle, sent, received, and the endings that lead back to idle.
  enum State { kIdle = 0, kSent = 1, kReceived = 2, kAccepted = 3, kCancelled = 4, kAnswered = 5, kFailed = 6, kBusy = 7 };
  // Invitation kinds as they travel in the commands and datagrams.
  enum Type { kMeeting = 0, kVoice = 1, kVideo = 2, kRefused = 3, kWhiteboard = 4 };

  struct Record {
    int peer = 0;
    int type = 0;
    int id = 0;
    int server = 0;
    int direction = 0;  // 1 sent by this user, 2 received
    int state = kIdle;
    DWORD start = 0;
  };
  // A received whiteboard invitation's meeting as the directory knows it, once checked.
  struct Meeting {
    bool checked = false;
    std::wstring name;
    std::wstring creator;
  };
  // The kind of meeting a whiteboard invitation is for: the two users' own.
  static constexpr int kPrivateMeeting = 17;

  explicit CChatPage_Invite(MSGR::IChatClient& client) : client_(client) {}
  ~CChatPage_Invite() override;

  std::wstring GetHtmlFile() const override { return L"chatinvite.htm"; }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  int OnButtonClick(HELEMENT target) override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnDocumentComplete() override;
  // The window going, however it is closed, withdraws what is under way.
  LRESULT OnDestoryPage() override;

  const Record& Invitation() const { return record_; }
  const Meeting& InvitedMeeting() const { return meeting_; }
  const std::vector<int>& SentList() const { return sent_; }
  // Whether an invitation is being sent or answered, whatever the panel shows.
  bool IsUnderWay() const { return record_.state == kSent || record_.state == kReceived; }
  // Withdraws or declines the invitation under way without asking (the chat window closing, the
  // user logging off), so the peer's panel closes too.
  void CancelUnderWay();

 private:
  typedef MSGR::InviteReqT<MSGR::MsgrData> InviteReq;
  typedef MSGR::InviteAckT<MSGR::MsgrData> InviteAck;
  typedef MSGR::InviteCancelT<MSGR::MsgrData> InviteCancel;

  // The events with their handled flag.
  bool OnEvent(UINT message, SmartData::IData* data);
  bool OnCommand(const std::wstring& id, WPARAM kind);
  void OnUiData_CmdInvite(int id, int type, int server);
  bool OnMsgrData_InviteReq(const InviteReq& request);
  bool OnMsgrData_InviteAck(const InviteAck& answer);
  bool OnMsgrData_InviteCancel(const InviteCancel& cancel);
  // A received whiteboard invitation is taken only for a meeting one of the two users made: the
  // directory is asked off this thread, and Accept waits for its answer.
  void CheckMeeting(int meetingId);
  void OnMeetingChecked(int meetingId, bool found, int kind, const std::wstring& name, const std::wstring& creator);
  bool IsOneOfUs(const std::wstring& creator);
  bool OnUiData_MsgrTimeout(int sequence);
  void OnUiData_MsgrNetError(int error);
  void OnUiData_FriendInfoChanged(int friendId);
  bool OnUiData_CloseQuery();
  void OnTimer();

  void AcceptInvite();
  void OnBtnReject();
  void OnBtnCancel();
  void SendInviteAck(int id, int result);
  void CancelInvite(int id);
  // Opens what an accepted invitation starts: the meeting or the call window.
  void Start(int id, int type, int direction, int server);
  void OpenP2PView(int id, int direction, int type, int server);

  void SetState(int state);
  void End(int outcome);
  // The datagram's sequence number, kept in the sent list; 0 when it was not sent.
  int Send(MSGR::MsgrData& record);
  void Post(UINT message, WPARAM wParam);
  void Notify(const wchar_t* key);
  void UpdatePanel();
  void ShowMeeting(htmlayout::dom::element& root);

  MSGR::IChatClient& client_;
  Record record_;
  Meeting meeting_;
  // What this page sent for the invitation under way: a time-out of one of these ends it.
  std::vector<int> sent_;
};

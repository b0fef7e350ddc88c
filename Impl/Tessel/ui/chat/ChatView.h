// The one-to-one chat window (frame kind 1002): the peer's header, the conversation control, the
// tool buttons and a right-hand panel for the information and invitation pages. Found again by
// the friend it talks to. Messages typed here leave as "ChatMessage" datagrams; those that arrive
// for the peer, and pictures the peer sends, are shown and stored by the control. User-interface
// thread only.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/ui/chat/ChatClient.h"
#include "Tessel/ui/chat/ChatPageHistory.h"
#include "Tessel/ui/chat/ChatPageInfo.h"
#include "Tessel/ui/chat/ChatPageInvite.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"
#include "Tessel/ui/framework/NVChatCtrl.h"

class CChatView : public htmlayout::CHTMLView<CChatView>, public MSGR::IChatClient, public chat_event {
 public:
  static constexpr int kFrameKind = FrameKind::kChat;
  static constexpr UINT kControlId = 1200;
  // Private messages of the invitation page (4125-4130) and of the call window (4136).
  enum : UINT {
    kMsgInviteCancelled = 4125,
    kMsgInviteAccepted = 4126,
    kMsgInviteRejected = 4127,
    kMsgInviteTimeout = 4128,
    kMsgInviteError = 4129,
    kMsgInviteBusy = 4130,
    kMsgCallEnded = 4136,
    kMsgStoreForLater = 4137,  // the oldest body of storeLater_ goes to the directory
  };
  // The width the right-hand panel adds to the window.
  static constexpr int kPanelWidth = 220;
  // An automatic reply goes to a peer at most once in this many milliseconds.
  static constexpr DWORD kAutoReplyInterval = 60000;
  // Pictures announced larger than this are dropped unread.
  static constexpr uint32_t kMaxImageBytes = 16u << 20;

  CChatView();
  ~CChatView() override;

  BOOL Init(int friendId, int scopeId, const wchar_t* panelId);
  int GetFrameKey1() const override { return friend_.friend_id; }

  // The interface of the pages.
  LRESULT SendData(SmartData::IData* data) override;
  void PostData(const boost::shared_ptr<SmartData::IData>& data) override;
  DB::tFriend& GetFriend() override { return friend_; }
  HWND GetFrameWnd() override;
  HWND GetViewWnd() override { return m_hWnd; }
  int GetChatState() override { return state_; }
  void SetChatState(int state) override;
  void AddLogLine(const wchar_t* format, ...) override;

  // The conversation control's send operation, and its "send again" of a message not delivered.
  void OnSendMessage(int targetId, const wchar_t* messageXml) override;
  void OnResendMessage(const std::wstring& messageId) override;

  std::wstring GetHtmlFile() const override { return L"chat.htm"; }
  std::wstring GetCaption() const override;
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  int OnMenuItemClick(HELEMENT source, HELEMENT item) override;
  LRESULT OnCreatePage() override;
  LRESULT OnDestoryPage() override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  LRESULT OnDocumentComplete() override;

  void RefreshFriendInfo();
  NVChatCtrl& ChatCtrl() { return chat_; }
  CChatPage_Info& InfoPage() { return info_; }
  CChatPage_Invite& InvitePage() { return invite_; }

 private:
  typedef MSGR::ChatMessageT<MSGR::MsgrData> ChatMessage;
  typedef MSGR::ScreenCapImageT<MSGR::MsgrData> ScreenCapImage;

  // Events with their handled flag; false lets the forward rule offer the event on.
  bool OnEvent(UINT message, SmartData::IData* data, LRESULT& result);
  LRESULT ForwardEvent(SmartData::IData* data, int* answer);
  LRESULT OnMsgrData_ChatMessage(ChatMessage* message, BOOL& handled);
  LRESULT OnMsgrData_ScreenCapImage(ScreenCapImage* image, BOOL& handled);
  void OnUiData_FriendInfoChanged(int friendId);
  LRESULT OnUiData_CloseQuery(SmartData::IData* query, BOOL& handled);
  void OnUiData_ChatStateChanged(int newState, int oldState);
  bool OnOutcome(UINT message, WPARAM wParam, LPARAM lParam);
  void AppendText(const std::wstring& text);
  void UpdateAvatar();
  bool WantsAutoReply(const ChatMessage& message);
  std::wstring StoreImage(const ScreenCapImage& image);

  // Delivery of what the user sends (ChatViewDelivery.cpp). A message goes to the messenger
  // server; one it did not confirm, or one for a peer who is offline, is kept at the directory
  // for the peer's next login, and one that cannot be kept there either is shown as not delivered.
  int SendLive(const std::wstring& messageXml);
  void StoreLater(const std::wstring& messageXml);
  void OnStoreForLater();
  // The server confirmed (7001) or gave up on (8602) a datagram: true when it was one of ours.
  bool OnDelivery(SmartData::IData* data);

  // The page's commands.
  BOOL OnCommand(const std::wstring& id, int kind);
  void OnInviteCommand(int type);
  void StartInvite(int type);
  void Refuse(const wchar_t* key, bool inConversation);
  void OnCmdFile();
  void OnCmdAvConfig();

  DB::tFriend friend_;
  NVChatCtrl chat_;
  CChatPage_Info info_;
  CChatPage_Invite invite_;
  // Kept for the life of the view without a window: history shows in its own window.
  CChatPage_History history_;
  int state_ = 0;
  DWORD lastAutoReply_ = 0;
  bool autoReplied_ = false;
  // Messages sent live and not confirmed yet, by the sequence (or chunked transfer) they left
  // under; bodies waiting to be kept at the directory once their item shows.
  std::map<int, std::wstring> unconfirmed_;
  std::deque<std::wstring> storeLater_;
};

typedef htmlayout::CHTMLFrameT<CChatView, CChatFramePolicy> CChatFrame;

// The conversation control of the one-to-one chat, group chat and meeting chat windows: an HTML
// page holding the list of messages and notices, the send box and the addressee box. It never
// talks to the network: a finished message body (ChatMessageXml.h) goes to the owning window
// through chat_event, which sends it; pictures and files are uploaded by tasks that report back
// to the control's window with user-interface events. In chat and group mode every message shown
// may also be stored in the local database ([config] savechatmsg / savegroupmsg). User-interface
// thread only.
#pragma once

#include <map>
#include <string>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/EventHandler.h"
#include "Platform/htmlayout/NotificationHandler.h"
#include "Platform/kernel/CrtTime.h"
#include "Platform/user/AtlWindow.h"
#include "Tessel/ui/framework/NVMessageParser.h"
#include "Tessel/ui/framework/NVRichEditCtrl.h"

struct HtmlCommandRecord;

// Addressee names in the order of their UTF-16 code units, as the names sort on every client.
struct Utf16Less {
  bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// What the window that embeds a chat control does with its results.
class chat_event {
 public:
  // Sends the body as this owner's kind of message: to its peer, its group, or in the meeting to
  // the target.
  virtual void OnSendMessage(int targetId, const wchar_t* messageXml) = 0;
  virtual void OnChatSwitch(bool) {}

 protected:
  ~chat_event() = default;
};

class NVChatCtrl : public ATL::CWindowImpl<NVChatCtrl>,
                   public htmlayout::event_handler,
                   public htmlayout::notification_handler<NVChatCtrl> {
 public:
  DECLARE_WND_CLASS_EX(L"NVChatCtrl", CS_DBLCLKS, COLOR_WINDOW + 1)

  enum Mode { kChat = 0, kGroup = 1, kMeeting = 2 };
  enum : UINT { kMsgAutoReply = 4325, kMsgSend = 4326, kMsgSendFile = 4327 };
  static constexpr UINT_PTR kBanTimer = 1204;
  static constexpr int kSendBoxId = 1202;
  static constexpr size_t kMaxTextLength = 1024;
  static constexpr DWORD kMaxFileSize = 104857600;

  NVChatCtrl(int mode, chat_event* owner);
  ~NVChatCtrl() override;

  std::wstring GetHtmlFile() const;
  void SetConversationId(int id) { conversationId_ = id; }
  // Makes the control's window for the owner page's widget, as the widget's window, for the
  // conversation with its one addressee; false when no window could be made.
  bool CreateInWidget(LPNMHL_CREATE_CONTROL request, UINT controlId, int conversationId, int addresseeId,
                      const std::wstring& addressee);

  // Shows a message (received ones too) and, when this mode saves, stores it first. False when
  // the page has no message list.
  bool AppendMessage(int fromId, const std::wstring& fromName, const std::wstring& avatar, int toId,
                     const std::wstring& toName, const std::wstring& messageXml, __time64_t time);
  // A notice of at most 1023 characters (longer ones are cut); a notice right after another is
  // dropped.
  bool AppendTextFormat(const wchar_t* format, ...);
  void ShowChatNotify(const std::wstring& text);
  // Hides the alert box for a null or empty text.
  void ShowAlert(const wchar_t* text);
  void SetMemberValue(int id, const std::wstring& name);
  void RemoveMember(int id);
  void SetBanTime(int seconds);
  void SetSwitchAttr(bool shown);
  void OnChatSwitch(bool on);
  // Sends a text as it is, past the checks of the send box. An automatic reply carries a mark, so
  // no client answers it with its own.
  void SendText(const std::wstring& text, bool automatic = false);
  static constexpr const char* kAutoReplyMark = "auto";
  static bool IsAutoReply(const std::wstring& messageXml);
  // The own avatar as the avatar task caches it.
  static std::wstring OwnAvatarPath();
  // Sets an attribute of the list item whose "id" is the message id; false without one.
  bool SetMessageAttr(const std::wstring& messageId, const char* name, const wchar_t* value);

  // Keys for the send box go to it while it or a child of it has the focus.
  BOOL PreTranslateMessage(MSG* message);
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  BOOL handle_event(HELEMENT he, BEHAVIOR_EVENT_PARAMS& params) override;

  LRESULT on_create_control(LPNMHL_CREATE_CONTROL request);
  LRESULT on_destroy_control(LPNMHL_DESTROY_CONTROL request);
  LRESULT on_load_data(LPNMHL_LOAD_DATA request);

  NVRichEditCtrl& SendBox() { return sendBox_; }
  const std::map<std::wstring, int, Utf16Less>& Targets() const { return targets_; }
  int GetBanTime() const { return banCounter_; }
  bool GetChatSwitch() const { return chatSwitch_; }

 private:
  void OnCreatePage();
  void OnDestoryPage();
  void FillFaces(htmlayout::dom::element menu);
  bool LoadPage();
  htmlayout::dom::element Root() const { return htmlayout::dom::element::root_element(m_hWnd); }
  htmlayout::dom::element MessageList() const;
  void AppendItem(htmlayout::dom::element& list, htmlayout::dom::element& item);
  bool AppendNotice(const std::wstring& text);
  void Notice(const wchar_t* key);
  void RebuildTargets();
  void ActivateSendBox();

  // The send box's text past the switch, ban, length and flood checks.
  void OnSend();
  void OnAutoReply();
  void OnSendFile(const wchar_t* path);
  // "CMD_IMAGE": a picture file chosen by the user, then sent (message 8704).
  void OnChooseImage();
  void OnImageFile(const std::wstring& path);
  void OnBanTimer();

  BOOL OnHtmlCommand(WPARAM kind, const HtmlCommandRecord& record);
  BOOL OnButtonClick(HELEMENT button);
  BOOL OnMenuItemClick(HELEMENT item);
  BOOL OnHyperlinkClick(HELEMENT link);
  void FillCustomQuickMessages(htmlayout::dom::element menu);
  // Opens the file of a message item; false when the click was not on one.
  bool OnItemClick(const htmlayout::dom::element& clicked);
  void ToggleHistory();
  void TakeScreenshot();
  HWND Frame() const;
  BOOL OnUiEvent(WPARAM event);

  NVRichEditCtrl sendBox_;
  NVMessageParser parser_;
  htmlayout::dom::element target_;
  chat_event* owner_;
  std::map<std::wstring, int, Utf16Less> targets_;
  DWORD lastSendTick_ = 0;
  const int mode_;
  bool saveFlag_ = false;
  int conversationId_ = 0;
  int banCounter_ = 0;
  bool chatSwitch_ = true;
  bool switchAttr_ = false;
  std::wstring autoReply_;
  unsigned flood_ = 1024;
  int itemLimit_ = 0;
  volatile LONG noticeFlag_ = 0;
};

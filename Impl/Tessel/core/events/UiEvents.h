// User-interface events of the messenger and the core (8601-8637): what the client's threads,
// tasks and windows hand to each other inside the process. Each is delivered as the window message
// of its type identifier. Unnamed fields in the senders' terms carry neutral names (value1...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/core/events/UiData.h"
#include "Tessel/net/codec/SmartFields.h"

namespace UI {

template <class Base>
class MsgrNetErrorT : public SmartData::Record<MsgrNetErrorT<Base>, Base> {
 public:
  static constexpr int kType = 8601;
  static constexpr const wchar_t* kName = L"MsgrNetError";
  int32_t error = 0;  // the transport's error code
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.error); }
};

template <class Base>
class MsgrTimeoutT : public SmartData::Record<MsgrTimeoutT<Base>, Base> {
 public:
  static constexpr int kType = 8602;
  static constexpr const wchar_t* kName = L"MsgrTimeout";
  int32_t value1 = 0;
  int32_t value2 = 0;
  int16_t value3 = 0;
  int32_t value4 = 0;
  int32_t task = 0;  // the send task (the datagram's sequence) that was never acknowledged
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.value3);
    v(s.value4);
    v(s.task);
  }
};

template <class Base>
class LoginFailedT : public SmartData::Record<LoginFailedT<Base>, Base> {
 public:
  static constexpr int kType = 8603;
  static constexpr const wchar_t* kName = L"LoginFailed";
};

template <class Base>
class PersonInfoChangedT : public SmartData::Record<PersonInfoChangedT<Base>, Base> {
 public:
  static constexpr int kType = 8604;
  static constexpr const wchar_t* kName = L"PersonInfoChanged";
};

template <class Base>
class FriendInfoChangedT : public SmartData::Record<FriendInfoChangedT<Base>, Base> {
 public:
  static constexpr int kType = 8605;
  static constexpr const wchar_t* kName = L"FriendInfoChanged";
  int32_t friend_id = 0;  // below 1: every friend
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.friend_id); }
};

template <class Base>
class GroupInfoChangedT : public SmartData::Record<GroupInfoChangedT<Base>, Base> {
 public:
  static constexpr int kType = 8606;
  static constexpr const wchar_t* kName = L"GroupInfoChanged";
  int32_t group_id = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.group_id); }
};

template <class Base>
class ClientStateChangedT : public SmartData::Record<ClientStateChangedT<Base>, Base> {
 public:
  static constexpr int kType = 8607;
  static constexpr const wchar_t* kName = L"ClientStateChanged";
  int32_t state = 0;  // 0 offline, 1 logging in, 2 online, 3 logging off
  int32_t code = 0;   // why the client went offline
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.state);
    v(s.code);
  }
};

template <class Base>
class ReloadCompleteT : public SmartData::Record<ReloadCompleteT<Base>, Base> {
 public:
  static constexpr int kType = 8608;
  static constexpr const wchar_t* kName = L"ReloadComplete";
  bool ok = false;  // every module reloaded
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.ok); }
};

template <class Base>
class QueryFrameT : public SmartData::Record<QueryFrameT<Base>, Base> {
 public:
  static constexpr int kType = 8609;
  static constexpr const wchar_t* kName = L"QueryFrame";
  int32_t kind = 0;  // frame kind
  int32_t key = 0;   // 0 or less matches any
  int32_t key2 = 0;
  std::wstring text_key;  // empty matches any
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.kind);
    v(s.key);
    v(s.key2);
    v(s.text_key);
  }
};

template <class Base>
class CloseQueryT : public SmartData::Record<CloseQueryT<Base>, Base> {
 public:
  static constexpr int kType = 8610;
  static constexpr const wchar_t* kName = L"CloseQuery";
};

template <class Base>
class CloseFrameT : public SmartData::Record<CloseFrameT<Base>, Base> {
 public:
  static constexpr int kType = 8611;
  static constexpr const wchar_t* kName = L"CloseFrame";
};

template <class Base>
class ChatStateChangedT : public SmartData::Record<ChatStateChangedT<Base>, Base> {
 public:
  static constexpr int kType = 8613;
  static constexpr const wchar_t* kName = L"ChatStateChanged";
  int32_t new_state = 0;
  int32_t old_state = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.new_state);
    v(s.old_state);
  }
};

template <class Base>
class FileStateChangedT : public SmartData::Record<FileStateChangedT<Base>, Base> {
 public:
  static constexpr int kType = 8614;
  static constexpr const wchar_t* kName = L"FileStateChanged";
  std::wstring text;
  int32_t state = 0;  // the transfer's new state
  int32_t value1 = 0;
  int32_t value2 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.text);
    v(s.state);
    v(s.value1);
    v(s.value2);
  }
};

template <class Base>
class JoinGroupT : public SmartData::Record<JoinGroupT<Base>, Base> {
 public:
  static constexpr int kType = 8615;
  static constexpr const wchar_t* kName = L"JoinGroup";
  int32_t group_id = 0;
  int32_t user_id = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_id);
    v(s.user_id);
  }
};

template <class Base>
class QuitGroupT : public SmartData::Record<QuitGroupT<Base>, Base> {
 public:
  static constexpr int kType = 8616;
  static constexpr const wchar_t* kName = L"QuitGroup";
  int32_t group_id = 0;
  int32_t user_id = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group_id);
    v(s.user_id);
  }
};

// Carried inside UrlCommand only, so used on SmartData::IData.
template <class Base>
class UrlCommandParamT : public SmartData::Record<UrlCommandParamT<Base>, Base> {
 public:
  static constexpr int kType = 8617;
  static constexpr const wchar_t* kName = L"UrlCommandParam";
  std::wstring name;
  std::wstring value;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.name);
    v(s.value);
  }
};

template <class Base>
class UrlCommandT : public SmartData::Record<UrlCommandT<Base>, Base> {
 public:
  static constexpr int kType = 8618;
  static constexpr const wchar_t* kName = L"UrlCommand";
  std::wstring text;  // left empty by every producer; handlers read the command
  std::wstring command;
  std::vector<UrlCommandParamT<SmartData::IData>> params;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.text);
    v(s.command);
    v(s.params);
  }
};

template <class Base>
class CmdInviteT : public SmartData::Record<CmdInviteT<Base>, Base> {
 public:
  static constexpr int kType = 8619;
  static constexpr const wchar_t* kName = L"CmdInvite";
  int32_t id = 0;
  int32_t type = 0;
  int32_t flag = 0;
  int32_t svrid = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.id);
    v(s.type);
    v(s.flag);
    v(s.svrid);
  }
};

template <class Base>
class CmdP2PConnectT : public SmartData::Record<CmdP2PConnectT<Base>, Base> {
 public:
  static constexpr int kType = 8620;
  static constexpr const wchar_t* kName = L"CmdP2PConnect";
  int32_t id = 0;         // the invitation
  int32_t type = 0;       // 1 voice call, 2 video call
  int32_t direction = 0;  // 1 this user invited, 2 this user was invited
  int32_t svrid = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.id);
    v(s.type);
    v(s.direction);
    v(s.svrid);
  }
};

template <class Base>
class CmdTransFileT : public SmartData::Record<CmdTransFileT<Base>, Base> {
 public:
  static constexpr int kType = 8622;
  static constexpr const wchar_t* kName = L"CmdTransFile";
  int32_t peer_id = 0;  // the friend the file goes to
  int32_t link_id = 0;  // the transfer's number, handed out by a "STUN" Sequence request
  std::wstring path;    // full path of the file to send
  int32_t svrid = 0;    // the relay: server id of the first "STUN" server entry
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.peer_id);
    v(s.link_id);
    v(s.path);
    v(s.svrid);
  }
};

template <class Base>
class ReloadFriendsT : public SmartData::Record<ReloadFriendsT<Base>, Base> {
 public:
  static constexpr int kType = 8623;
  static constexpr const wchar_t* kName = L"ReloadFriends";
};

template <class Base>
class ReloadGroupsT : public SmartData::Record<ReloadGroupsT<Base>, Base> {
 public:
  static constexpr int kType = 8624;
  static constexpr const wchar_t* kName = L"ReloadGroups";
};

// SendMessage and AppendMessage share their layout: the target, the message id and its text.
template <class Derived, class Base>
class ChatTextEvent : public SmartData::Record<Derived, Base> {
 public:
  int32_t target_id = 0;
  std::wstring msg_id;
  std::wstring text;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.target_id);
    v(s.msg_id);
    v(s.text);
  }
};

template <class Base>
class SendMessageT : public ChatTextEvent<SendMessageT<Base>, Base> {
 public:
  static constexpr int kType = 8625;
  static constexpr const wchar_t* kName = L"SendMessage";
};

template <class Base>
class AppendMessageT : public ChatTextEvent<AppendMessageT<Base>, Base> {
 public:
  static constexpr int kType = 8626;
  static constexpr const wchar_t* kName = L"AppendMessage";
};

template <class Base>
class NotifyMessageT : public SmartData::Record<NotifyMessageT<Base>, Base> {
 public:
  static constexpr int kType = 8627;
  static constexpr const wchar_t* kName = L"NotifyMessage";
  int32_t user_id = 0;
  std::wstring text;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user_id);
    v(s.text);
  }
};

template <class Base>
class NewMessageT : public SmartData::Record<NewMessageT<Base>, Base> {
 public:
  static constexpr int kType = 8628;
  static constexpr const wchar_t* kName = L"NewMessage";
  int32_t user_id = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.user_id); }
};

template <class Base>
class TaskCompleteT : public SmartData::Record<TaskCompleteT<Base>, Base> {
 public:
  static constexpr int kType = 8630;
  static constexpr const wchar_t* kName = L"TaskComplete";
  int32_t task_id = 0;  // as returned when the task was started
  std::wstring text;
  int32_t result = 0;  // a history task's: the number of messages fetched
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.task_id);
    v(s.text);
    v(s.result);
  }
};

template <class Base>
class TaskProgressT : public SmartData::Record<TaskProgressT<Base>, Base> {
 public:
  static constexpr int kType = 8631;
  static constexpr const wchar_t* kName = L"TaskProgress";
  int32_t value = 0;
  std::wstring msg_id;
  int32_t done = 0;
  int32_t total = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value);
    v(s.msg_id);
    v(s.done);
    v(s.total);
  }
};

// One application tab of the main window; carried inside Apps, so used on SmartData::IData.
template <class Base>
class AppinfoT : public SmartData::Record<AppinfoT<Base>, Base> {
 public:
  static constexpr int kType = 8634;
  static constexpr const wchar_t* kName = L"Appinfo";
  std::wstring command;
  std::wstring hint;
  std::wstring reserved;
  std::wstring url;
  std::wstring icon;
  std::wstring download;
  bool valid = false;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.command);
    v(s.hint);
    v(s.reserved);
    v(s.url);
    v(s.icon);
    v(s.download);
    v(s.valid);
  }
};

template <class Base>
class AppsT : public SmartData::Record<AppsT<Base>, Base> {
 public:
  static constexpr int kType = 8635;
  static constexpr const wchar_t* kName = L"Apps";
  std::vector<AppinfoT<SmartData::IData>> apps;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.apps); }
};

template <class Base>
class PlayFileT : public SmartData::Record<PlayFileT<Base>, Base> {
 public:
  static constexpr int kType = 8637;
  static constexpr const wchar_t* kName = L"PlayFile";
  std::wstring item_id;
  std::wstring path;  // empty when the fetch failed
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.item_id);
    v(s.path);
  }
};

}  // namespace UI

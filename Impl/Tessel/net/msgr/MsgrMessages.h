// The messenger records (7001-7037, 7301, 7302): what travels between the client, the messenger
// server and other clients behind the 40-byte messenger header. Each kind is a template over its
// base: MsgrData for a record that is a datagram of its own, SmartData::IData for one carried
// inside another. Fields that no part of the client sets or reads carry neutral names (value1...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/msgr/MsgrData.h"
#include "Tessel/net/codec/SmartFields.h"

namespace MSGR {

// The presence fields that "Online" and "Online2" share, in wire order.
struct OnlineProfile {
  int32_t user = 0;  // the announcing user
  std::wstring account;
  std::wstring fullname;
  std::wstring personmsg;
  std::wstring moreinfo;
  std::wstring extra;  // a fifth profile text that receivers do not store
  uint8_t status = 0;  // presence status
  int32_t msgrsvr_id = 0;  // the messenger server the user is attached to
  std::wstring entry_addr;  // that server as "a.b.c.d:port"
  template <class S, class V>
  static void ProfileFields(S& s, V& v) {
    v(s.user);
    v(s.account);
    v(s.fullname);
    v(s.personmsg);
    v(s.moreinfo);
    v(s.extra);
    v(s.status);
    v(s.msgrsvr_id);
    v(s.entry_addr);
  }
};

template <class Base>
class SendAckT : public SmartData::Record<SendAckT<Base>, Base> {
 public:
  static constexpr int kType = 7001;
  static constexpr const wchar_t* kName = L"SendAck";
};

template <class Base>
class OnlineT : public SmartData::Record<OnlineT<Base>, Base>, public OnlineProfile {
 public:
  static constexpr int kType = 7002;
  static constexpr const wchar_t* kName = L"Online";
  template <class S, class V>
  static void Fields(S& s, V& v) { ProfileFields(s, v); }
};

template <class Base>
class OfflineT : public SmartData::Record<OfflineT<Base>, Base> {
 public:
  static constexpr int kType = 7003;
  static constexpr const wchar_t* kName = L"Offline";
  int32_t user = 0;  // the user who went offline
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.user); }
};

template <class Base>
class KeepT : public SmartData::Record<KeepT<Base>, Base> {
 public:
  static constexpr int kType = 7004;
  static constexpr const wchar_t* kName = L"Keep";
};

template <class Base>
class MulticastT : public SmartData::Record<MulticastT<Base>, Base> {
 public:
  static constexpr int kType = 7005;
  static constexpr const wchar_t* kName = L"Multicast";
  int32_t user = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.user); }
};

template <class Base>
class ChatMessageT : public SmartData::Record<ChatMessageT<Base>, Base> {
 public:
  static constexpr int kType = 7006;
  static constexpr const wchar_t* kName = L"ChatMessage";
  int32_t sender = 0;
  int32_t reserved = 0;
  std::wstring body;  // the chat control's message XML
  double sent = 0;  // OLE date, local time
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.reserved);
    v(s.body);
    v(s.sent);
  }
};

template <class Base>
class GroupMessageT : public SmartData::Record<GroupMessageT<Base>, Base> {
 public:
  static constexpr int kType = 7007;
  static constexpr const wchar_t* kName = L"GroupMessage";
  int32_t sender = 0;
  int32_t group = 0;
  int32_t reserved = 0;
  std::wstring body;
  double sent = 0;  // OLE date, local time
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.group);
    v(s.reserved);
    v(s.body);
    v(s.sent);
  }
};

template <class Base>
class InviteReqT : public SmartData::Record<InviteReqT<Base>, Base> {
 public:
  static constexpr int kType = 7008;
  static constexpr const wchar_t* kName = L"InviteReq";
  int32_t sender = 0;
  int32_t type = 0;  // kind of invitation
  int32_t id = 0;  // the invitation's session
  int32_t svrid = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.type);
    v(s.id);
    v(s.svrid);
  }
};

template <class Base>
class InviteAckT : public SmartData::Record<InviteAckT<Base>, Base> {
 public:
  static constexpr int kType = 7009;
  static constexpr const wchar_t* kName = L"InviteAck";
  int32_t sender = 0;
  int32_t id = 0;
  uint8_t answer = 0;  // 1 accepted, 2 busy, anything else rejected
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.id);
    v(s.answer);
  }
};

template <class Base>
class InviteCancelT : public SmartData::Record<InviteCancelT<Base>, Base> {
 public:
  static constexpr int kType = 7010;
  static constexpr const wchar_t* kName = L"InviteCancel";
  int32_t sender = 0;
  int32_t id = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.id);
  }
};

template <class Base>
class P2PCancelT : public SmartData::Record<P2PCancelT<Base>, Base> {
 public:
  static constexpr int kType = 7011;
  static constexpr const wchar_t* kName = L"P2PCancel";
  int32_t sender = 0;
  int32_t reserved = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.reserved);
  }
};

template <class Base>
class VideoModeChangeT : public SmartData::Record<VideoModeChangeT<Base>, Base> {
 public:
  static constexpr int kType = 7012;
  static constexpr const wchar_t* kName = L"VideoModeChange";
  int32_t value = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.value); }
};

template <class Base>
class FileTransReqT : public SmartData::Record<FileTransReqT<Base>, Base> {
 public:
  static constexpr int kType = 7013;
  static constexpr const wchar_t* kName = L"FileTransReq";
  int32_t sender = 0;
  int32_t file_id = 0;
  std::wstring file_name;
  int32_t file_size = 0;  // bytes
  int32_t server_id = 0;  // the traversal server whose "STUN" entries both sides use
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.file_id);
    v(s.file_name);
    v(s.file_size);
    v(s.server_id);
  }
};

template <class Base>
class FileTransAckT : public SmartData::Record<FileTransAckT<Base>, Base> {
 public:
  static constexpr int kType = 7014;
  static constexpr const wchar_t* kName = L"FileTransAck";
  int32_t sender = 0;
  int32_t file_id = 0;
  uint8_t answer = 0;  // 1 accepted
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.file_id);
    v(s.answer);
  }
};

template <class Base>
class FileTransCancelT : public SmartData::Record<FileTransCancelT<Base>, Base> {
 public:
  static constexpr int kType = 7015;
  static constexpr const wchar_t* kName = L"FileTransCancel";
  int32_t sender = 0;
  int32_t file_id = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.file_id);
  }
};

template <class Base>
class AddFriendT : public SmartData::Record<AddFriendT<Base>, Base> {
 public:
  static constexpr int kType = 7016;
  static constexpr const wchar_t* kName = L"AddFriend";
  int32_t sender = 0;
  std::wstring text1;
  std::wstring text2;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.text1);
    v(s.text2);
  }
};

template <class Base>
class AddGroupMemberT : public SmartData::Record<AddGroupMemberT<Base>, Base> {
 public:
  static constexpr int kType = 7017;
  static constexpr const wchar_t* kName = L"AddGroupMember";
  int32_t group = 0;
  int32_t user = 0;
  int32_t group_role = 0;
  int32_t settings = 0;
  std::wstring text1;  // carried, not stored
  std::wstring showname;
  std::wstring fullname;
  std::wstring personmsg;
  int32_t value1 = 0;  // carried, not stored
  uint8_t online = 0;
  int16_t status = 0;
  int32_t msgrsvr_id = 0;
  std::wstring entry_addr;
  int16_t value2 = 0;  // carried, not stored
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group);
    v(s.user);
    v(s.group_role);
    v(s.settings);
    v(s.text1);
    v(s.showname);
    v(s.fullname);
    v(s.personmsg);
    v(s.value1);
    v(s.online);
    v(s.status);
    v(s.msgrsvr_id);
    v(s.entry_addr);
    v(s.value2);
  }
};

template <class Base>
class RemoveGroupMemberT : public SmartData::Record<RemoveGroupMemberT<Base>, Base> {
 public:
  static constexpr int kType = 7018;
  static constexpr const wchar_t* kName = L"RemoveGroupMember";
  int32_t group = 0;
  int32_t user = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group);
    v(s.user);
  }
};

template <class Base>
class GroupInfoChangeT : public SmartData::Record<GroupInfoChangeT<Base>, Base> {
 public:
  static constexpr int kType = 7019;
  static constexpr const wchar_t* kName = L"GroupInfoChange";
  int32_t group = 0;
  std::wstring group_name;
  std::wstring group_descp;
  int32_t group_flags = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.group);
    v(s.group_name);
    v(s.group_descp);
    v(s.group_flags);
  }
};

template <class Base>
class SystemMessageT : public SmartData::Record<SystemMessageT<Base>, Base> {
 public:
  static constexpr int kType = 7020;
  static constexpr const wchar_t* kName = L"SystemMessage";
  int32_t value1 = 0;
  int32_t value2 = 0;
  std::wstring text;
  double time = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.text);
    v(s.time);
  }
};

template <class Base>
class NotifyMessageT : public SmartData::Record<NotifyMessageT<Base>, Base> {
 public:
  static constexpr int kType = 7021;
  static constexpr const wchar_t* kName = L"NotifyMessage";
  int32_t value1 = 0;
  int32_t value2 = 0;
  std::wstring text;
  double time = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.text);
    v(s.time);
  }
};

template <class Base>
class FaceReqT : public SmartData::Record<FaceReqT<Base>, Base> {
 public:
  static constexpr int kType = 7022;
  static constexpr const wchar_t* kName = L"FaceReq";
  int32_t value1 = 0;
  std::wstring text;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.text);
  }
};

template <class Base>
class FaceT : public SmartData::Record<FaceT<Base>, Base> {
 public:
  static constexpr int kType = 7023;
  static constexpr const wchar_t* kName = L"Face";
  int32_t value1 = 0;
  std::wstring text;
  std::vector<uint8_t> data;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.text);
    v(s.data);
  }
};

template <class Base>
class NetTestT : public SmartData::Record<NetTestT<Base>, Base> {
 public:
  static constexpr int kType = 7024;
  static constexpr const wchar_t* kName = L"NetTest";
};

template <class Base>
class InviteReq2T : public SmartData::Record<InviteReq2T<Base>, Base> {
 public:
  static constexpr int kType = 7025;
  static constexpr const wchar_t* kName = L"InviteReq2";
  int32_t sender = 0;
  int32_t type = 0;
  int32_t id = 0;  // the meeting
  int32_t svrid = 0;
  std::wstring meeting_text;  // the meeting's name
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.type);
    v(s.id);
    v(s.svrid);
    v(s.meeting_text);
  }
};

template <class Base>
class ScreenCapImageT : public SmartData::Record<ScreenCapImageT<Base>, Base> {
 public:
  static constexpr int kType = 7026;
  static constexpr const wchar_t* kName = L"ScreenCapImage";
  int32_t sender = 0;
  std::wstring text;
  std::wstring image_name;  // the sender's name for the image
  int32_t value1 = 0;
  std::vector<uint8_t> image;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.text);
    v(s.image_name);
    v(s.value1);
    v(s.image);
  }
};

template <class Base>
class AddFriendReqT : public SmartData::Record<AddFriendReqT<Base>, Base> {
 public:
  static constexpr int kType = 7027;
  static constexpr const wchar_t* kName = L"AddFriendReq";
  int32_t sender = 0;
  std::wstring request_text;
  uint8_t flag = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.request_text);
    v(s.flag);
  }
};

template <class Base>
class AddFriendAckT : public SmartData::Record<AddFriendAckT<Base>, Base> {
 public:
  static constexpr int kType = 7028;
  static constexpr const wchar_t* kName = L"AddFriendAck";
  int32_t sender = 0;
  uint8_t accepted = 0;  // non-zero: accepted
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.accepted);
  }
};

template <class Base>
class BinaryDataT : public SmartData::Record<BinaryDataT<Base>, Base> {
 public:
  static constexpr int kType = 7029;
  static constexpr const wchar_t* kName = L"BinaryData";
  int32_t value1 = 0;
  std::vector<uint8_t> data;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.data);
  }
};

template <class Base>
class BinaryCancelT : public SmartData::Record<BinaryCancelT<Base>, Base> {
 public:
  static constexpr int kType = 7030;
  static constexpr const wchar_t* kName = L"BinaryCancel";
  int32_t value1 = 0;
  int32_t value2 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
  }
};

template <class Base>
class InfoMessageT : public SmartData::Record<InfoMessageT<Base>, Base> {
 public:
  static constexpr int kType = 7031;
  static constexpr const wchar_t* kName = L"InfoMessage";
  std::wstring info_id;
  int32_t kind = 0;
  std::wstring text1;
  std::wstring text2;
  std::wstring link;  // clickable when not empty
  int32_t value1 = 0;
  double created = 0;  // OLE date, local time
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.info_id);
    v(s.kind);
    v(s.text1);
    v(s.text2);
    v(s.link);
    v(s.value1);
    v(s.created);
  }
};

template <class Base>
class Online2T : public SmartData::Record<Online2T<Base>, Base>, public OnlineProfile {
 public:
  static constexpr int kType = 7032;
  static constexpr const wchar_t* kName = L"Online2";
  std::wstring device;  // first 16 characters: the MAC text; first two as a number: the device code
  template <class S, class V>
  static void Fields(S& s, V& v) {
    ProfileFields(s, v);
    v(s.device);
  }
};

template <class Base>
class P2PCommandParamT : public SmartData::Record<P2PCommandParamT<Base>, Base> {
 public:
  static constexpr int kType = 7033;
  static constexpr const wchar_t* kName = L"P2PCommandParam";
  std::wstring name;
  std::wstring value;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.name);
    v(s.value);
  }
};

template <class Base>
class P2PCommandT : public SmartData::Record<P2PCommandT<Base>, Base> {
 public:
  static constexpr int kType = 7034;
  static constexpr const wchar_t* kName = L"P2PCommand";
  int32_t value1 = 0;
  int32_t value2 = 0;
  std::wstring text;
  std::vector<P2PCommandParamT<SmartData::IData>> params;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.text);
    v(s.params);
  }
};

template <class Base>
class P2PDataT : public SmartData::Record<P2PDataT<Base>, Base> {
 public:
  static constexpr int kType = 7035;
  static constexpr const wchar_t* kName = L"P2PData";
  int32_t value1 = 0;
  int32_t value2 = 0;
  std::vector<uint8_t> data;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.data);
  }
};

template <class Base>
class AddFriend2T : public SmartData::Record<AddFriend2T<Base>, Base> {
 public:
  static constexpr int kType = 7036;
  static constexpr const wchar_t* kName = L"AddFriend2";
  int32_t sender = 0;
  std::wstring body;  // one AddFriend element
  double time = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.body);
    v(s.time);
  }
};

template <class Base>
class EchoT : public SmartData::Record<EchoT<Base>, Base> {
 public:
  static constexpr int kType = 7037;
  static constexpr const wchar_t* kName = L"Echo";
  int64_t value1 = 0;
  int32_t value2 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
  }
};

template <class Base>
class FriendList_v3T : public SmartData::Record<FriendList_v3T<Base>, Base> {
 public:
  static constexpr int kType = 7301;
  static constexpr const wchar_t* kName = L"FriendList_v3";
  int16_t value1 = 0;
  std::vector<int32_t> friends;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.friends);
  }
};

template <class Base>
class Online_v3T : public SmartData::Record<Online_v3T<Base>, Base> {
 public:
  static constexpr int kType = 7302;
  static constexpr const wchar_t* kName = L"Online_v3";
  int32_t value1 = 0;
  std::wstring text;
  FriendList_v3T<SmartData::IData> friends;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.text);
    v(s.friends);
  }
};
// The local file name for a received screenshot: the sender, the tick count and the image's own
// name reduced to a plain file name (no folder part, no characters a path could use to leave
// the folder it is saved in). The sender chooses the image name, so nothing of it is trusted.
std::wstring ScreenCapFileName(int sender, uint32_t tick, const std::wstring& imageName);

}  // namespace MSGR

// Directory-server requests about contacts, their categories and stored messages. `user` is
// always the own user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/root/RootData.h"
#include "Tessel/net/root/RootMessagesItems.h"

namespace ROOT {

template <class Base>
class GetFriendsT : public SmartData::Record<GetFriendsT<Base>, Base> {
 public:
  static constexpr int kType = 7413;
  static constexpr const wchar_t* kName = L"GetFriends";
  int32_t user = 0;
  std::vector<FriendT<SmartData::IData>> friends;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user);
    v(s.friends);
  }
};

template <class Base>
class UpdateFriendT : public SmartData::Record<UpdateFriendT<Base>, Base> {
 public:
  static constexpr int kType = 7414;
  static constexpr const wchar_t* kName = L"UpdateFriend";
  int32_t user = 0;
  int32_t friend_id = 0;
  std::wstring nickname;  // the remark name the owner gives the contact
  int32_t mode = 0;       // 1 adds the contact as a friend, 0 updates an existing friend
  std::wstring cataname;  // empty when adding
  uint8_t accepted = 0;   // reply: non-zero when the server applied the change
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user);
    v(s.friend_id);
    v(s.nickname);
    v(s.mode);
    v(s.cataname);
    v(s.accepted);
  }
};

template <class Base>
class RemoveFriendT : public SmartData::Record<RemoveFriendT<Base>, Base> {
 public:
  static constexpr int kType = 7415;
  static constexpr const wchar_t* kName = L"RemoveFriend";
  int32_t user = 0;
  int32_t friend_id = 0;
  uint8_t flag = 0;    // the caller's, passed on unchanged
  uint8_t result = 0;  // reply: non-zero when the friend was removed
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user);
    v(s.friend_id);
    v(s.flag);
    v(s.result);
  }
};

template <class Base>
class UpdateFriendsCatT : public SmartData::Record<UpdateFriendsCatT<Base>, Base> {
 public:
  static constexpr int kType = 7420;
  static constexpr const wchar_t* kName = L"UpdateFriendsCat";
  int32_t user = 0;
  std::wstring cataname;
  std::vector<int32_t> friends;  // moved into the category; the count alone when none
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user);
    v(s.cataname);
    v(s.friends);
  }
};

template <class Base>
class RenameFriendsCatT : public SmartData::Record<RenameFriendsCatT<Base>, Base> {
 public:
  static constexpr int kType = 7421;
  static constexpr const wchar_t* kName = L"RenameFriendsCat";
  int32_t user = 0;
  std::wstring old_cataname;
  std::wstring new_cataname;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user);
    v(s.old_cataname);
    v(s.new_cataname);
  }
};

template <class Base>
class StoreMessagesT : public SmartData::Record<StoreMessagesT<Base>, Base> {
 public:
  static constexpr int kType = 7429;
  static constexpr const wchar_t* kName = L"StoreMessages";
  std::vector<MessageT<SmartData::IData>> messages;
  uint8_t result = 0;  // reply: non-zero when the server stored them
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.messages);
    v(s.result);
  }
};

// id1, id2 and tp select the conversation and the kind of messages.
template <class Base>
class GetMessagesT : public SmartData::Record<GetMessagesT<Base>, Base> {
 public:
  static constexpr int kType = 7430;
  static constexpr const wchar_t* kName = L"GetMessages";
  int32_t id1 = 0;
  int32_t id2 = 0;
  int32_t tp = 0;
  double since = 0;  // OLE date
  std::vector<MessageT<SmartData::IData>> messages;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.id1);
    v(s.id2);
    v(s.tp);
    v(s.since);
    v(s.messages);
  }
};

// A conversation's history going back from a time: the newest `limit` messages up to `time`.
// For one-to-one history id1 is the partner, id2 the own user and tp 3; 0 leaves a key open.
template <class Base>
class GetMessages2T : public SmartData::Record<GetMessages2T<Base>, Base> {
 public:
  static constexpr int kType = 7431;
  static constexpr const wchar_t* kName = L"GetMessages2";
  int32_t id1 = 0;
  int32_t id2 = 0;
  int32_t tp = 0;
  double time = 0;  // OLE date
  int32_t limit = 0;
  std::vector<MessageT<SmartData::IData>> messages;  // reply, oldest first
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.id1);
    v(s.id2);
    v(s.tp);
    v(s.time);
    v(s.limit);
    v(s.messages);
  }
};

// Per group (7433) or per friend (7434): the messages since a time.
template <class Base, int Type>
class MessagesCountsT : public SmartData::Record<MessagesCountsT<Base, Type>, Base> {
 public:
  static constexpr int kType = Type;
  static constexpr const wchar_t* kName =
      Type == 7433 ? L"GetGroupMessagesCount" : L"GetFriendMessagesCount";
  int32_t user = 0;
  double since = 0;  // OLE date
  std::vector<MessagesCountT<SmartData::IData>> counts;  // reply
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user);
    v(s.since);
    v(s.counts);
  }
};

template <class Base>
using GetGroupMessagesCountT = MessagesCountsT<Base, 7433>;
template <class Base>
using GetFriendMessagesCountT = MessagesCountsT<Base, 7434>;

}  // namespace ROOT

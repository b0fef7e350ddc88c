// Meeting records of the class itself: chat lines, feedback, votes, the start time, chat bans,
// the chat and member-tree switches, notices, questions and the meeting's stored content
// (7217-7242 without the share records). Senders address a member through the header's extra.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/meet/MeetData.h"
#include "Tessel/net/codec/SmartFields.h"

namespace MEET {

template <class Base>
class MeetMessageT : public SmartData::Record<MeetMessageT<Base>, Base> {
 public:
  static constexpr int kType = 7217;
  static constexpr const wchar_t* kName = L"MeetMessage";
  int32_t sender = 0;
  int32_t receiver = 0;  // 0: to everybody
  int32_t value3 = 0;    // sent as 0
  std::wstring text;
  double sent = 0;  // OLE Automation date; 0 tells the receiver to take its own time
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.sender);
    v(s.receiver);
    v(s.value3);
    v(s.text);
    v(s.sent);
  }
};

// Sent to the chairman.
template <class Base>
class FeedBackT : public SmartData::Record<FeedBackT<Base>, Base> {
 public:
  static constexpr int kType = 7222;
  static constexpr const wchar_t* kName = L"FeedBack";
  int32_t user_id = 0;
  int32_t code = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user_id);
    v(s.code);
  }
};

// One option of a vote; nested in MeetVote and MeetVoteRet, also a message of its own.
template <class Base>
class MeetVoteItemT : public SmartData::Record<MeetVoteItemT<Base>, Base> {
 public:
  static constexpr int kType = 7223;
  static constexpr const wchar_t* kName = L"MeetVoteItem";
  int32_t item = 0;
  bool selected = false;
  std::wstring text;  // empty in an answer
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.item);
    v(s.selected);
    v(s.text);
  }
};

template <class Base>
class MeetVoteT : public SmartData::Record<MeetVoteT<Base>, Base> {
 public:
  static constexpr int kType = 7224;
  static constexpr const wchar_t* kName = L"MeetVote";
  int32_t creator = 0;     // shown only when this is the chairman
  int32_t vote = 0;        // identifies the vote's window
  int32_t vote_extra = 0;  // sent as 0
  std::wstring title;
  std::vector<MeetVoteItemT<SmartData::IData>> items;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.creator);
    v(s.vote);
    v(s.vote_extra);
    v(s.title);
    v(s.items);
  }
};

// A voter's answer, sent to the chairman.
template <class Base>
class MeetVoteRetT : public SmartData::Record<MeetVoteRetT<Base>, Base> {
 public:
  static constexpr int kType = 7225;
  static constexpr const wchar_t* kName = L"MeetVoteRet";
  int32_t voter = 0;
  int32_t vote = 0;
  std::vector<MeetVoteItemT<SmartData::IData>> items;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.voter);
    v(s.vote);
    v(s.items);
  }
};

template <class Base>
class TimeStampT : public SmartData::Record<TimeStampT<Base>, Base> {
 public:
  static constexpr int kType = 7226;
  static constexpr const wchar_t* kName = L"TimeStamp";
  int32_t value1 = 0;
  int64_t start_time = 0;  // seconds since 1 January 1970, UTC
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.start_time);
  }
};

// Bans the member named in the header's extra from the chat.
template <class Base>
class BanTimeT : public SmartData::Record<BanTimeT<Base>, Base> {
 public:
  static constexpr int kType = 7232;
  static constexpr const wchar_t* kName = L"BanTime";
  int32_t user_id = 0;
  int32_t seconds = 0;
  std::wstring name;  // the sender's text, or its own name when it gave none
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user_id);
    v(s.seconds);
    v(s.name);
  }
};

// The chairman switches a function of the member named in the header's extra on or off.
template <class Base>
class SwitchOnT : public SmartData::Record<SwitchOnT<Base>, Base> {
 public:
  static constexpr int kType = 7235;
  static constexpr const wchar_t* kName = L"SwitchOn";
  int32_t user_id = 0;   // the chairman
  int32_t value2 = 0;    // sent as 0
  std::wstring feature;  // "CHAT" or "TREE"
  bool on = false;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user_id);
    v(s.value2);
    v(s.feature);
    v(s.on);
  }
};

// Sent with header sender 0 and the addressee in extra.
template <class Base>
class MeetNotificationT : public SmartData::Record<MeetNotificationT<Base>, Base> {
 public:
  static constexpr int kType = 7236;
  static constexpr const wchar_t* kName = L"MeetNotification";
  int32_t user_id = 0;
  std::wstring text;  // the meeting's notice
  int64_t stamp = 0;  // sent as 0
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user_id);
    v(s.text);
    v(s.stamp);
  }
};

// A member attached to a question; nested in MeetQuestion and AppendTag, also a message.
template <class Base>
class MeetMember2T : public SmartData::Record<MeetMember2T<Base>, Base> {
 public:
  static constexpr int kType = 7237;
  static constexpr const wchar_t* kName = L"MeetMember2";
  int32_t user_id = 0;
  std::wstring account;
  std::wstring name;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user_id);
    v(s.account);
    v(s.name);
  }
};

// Nested in MeetQuestions, also a message of its own.
template <class Base>
class MeetQuestionT : public SmartData::Record<MeetQuestionT<Base>, Base> {
 public:
  static constexpr int kType = 7238;
  static constexpr const wchar_t* kName = L"MeetQuestion";
  std::wstring question;  // the question's key, a GUID text
  std::wstring text;
  int32_t asker = 0;
  double stamp = 0;  // an OLE date, sent as 0
  std::vector<MeetMember2T<SmartData::IData>> members;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.question);
    v(s.text);
    v(s.asker);
    v(s.stamp);
    v(s.members);
  }
};

template <class Base>
class MeetQuestionsT : public SmartData::Record<MeetQuestionsT<Base>, Base> {
 public:
  static constexpr int kType = 7239;
  static constexpr const wchar_t* kName = L"MeetQuestions";
  std::vector<MeetQuestionT<SmartData::IData>> questions;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.questions); }
};

// Adds the member to the question of that key; the member's fields stand in place.
template <class Base>
class AppendTagT : public SmartData::Record<AppendTagT<Base>, Base> {
 public:
  static constexpr int kType = 7240;
  static constexpr const wchar_t* kName = L"AppendTag";
  std::wstring question;
  MeetMember2T<SmartData::IData> member;
  double stamp = 0;  // sent as 0
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.question);
    v(s.member);
    v(s.stamp);
  }
};

template <class Base>
class RemoveTagT : public SmartData::Record<RemoveTagT<Base>, Base> {
 public:
  static constexpr int kType = 7241;
  static constexpr const wchar_t* kName = L"RemoveTag";
  std::wstring question;
  int64_t stamp = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.question);
    v(s.stamp);
  }
};

// The meeting's stored state for a member that just joined. Each state is a compressed block of
// a page description, or empty to leave that page alone.
template <class Base>
class MeetContentT : public SmartData::Record<MeetContentT<Base>, Base> {
 public:
  static constexpr int kType = 7242;
  static constexpr const wchar_t* kName = L"MeetContent";
  bool chat_on = false;
  bool tree_on = false;
  std::wstring notice;
  std::vector<uint8_t> board_state;
  std::vector<uint8_t> doc_state;
  std::vector<uint8_t> spare_state;
  std::vector<uint8_t> question_state;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.chat_on);
    v(s.tree_on);
    v(s.notice);
    v(s.board_state);
    v(s.doc_state);
    v(s.spare_state);
    v(s.question_state);
  }
};

}  // namespace MEET

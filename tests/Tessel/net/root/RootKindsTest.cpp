// The directory requests of the contact, group and history commands and the events that come
// with them, against byte layouts written out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "Tessel/net/codec/RecordProbes.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/codec/BinaryStream.h"
#include "Tessel/net/root/RootHeader.h"
#include "Tessel/net/root/RootMessages.h"

namespace {

using RecordProbes::Bytes;
using RecordProbes::Encode;
using ROOT::RootData;
using SmartData::IData;
using UI::UiData;

// Little-endian body bytes, one field at a time.
class Body {
 public:
  Body& I32(uint32_t v) { return Put(&v, 4); }
  Body& I16(uint16_t v) { return Put(&v, 2); }
  Body& U8(uint8_t v) { return Put(&v, 1); }
  Body& F64(uint64_t bits) { return Put(&bits, 8); }
  Body& Str(const std::u16string& s) {
    I32(static_cast<uint32_t>(s.size()));
    for (char16_t c : s) I16(c);
    return *this;
  }
  Body& Append(const Bytes& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  operator Bytes() const { return bytes_; }

 private:
  Body& Put(const void* v, size_t n) {
    const auto* p = static_cast<const uint8_t*>(v);
    bytes_.insert(bytes_.end(), p, p + n);
    return *this;
  }
  Bytes bytes_;
};

// OLE dates by their bit patterns, so the expected bytes do not go through the codec's doubles.
const uint64_t kNoonBits = 0x40E5F44000000000;  // 44962.0
double FromBits(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

ROOT::MessageT<IData> Note() {
  ROOT::MessageT<IData> m;
  m.msg_tp = 7;
  m.from_id = 501;
  m.to_id = 502;
  m.context = L"<AddFriend/>";
  m.msg_time = FromBits(kNoonBits);
  return m;
}
const Bytes kNoteBody =
    Body().I32(0).I16(7).I32(0).I32(501).I32(502).Str(u"<AddFriend/>").F64(kNoonBits);

const Bytes kEmptyGroup = Body().I32(0).Str(u"").I16(0).Str(u"").I32(0).I32(0).I32(0);

ROOT::GroupMemberInfoT<IData> Member() {
  ROOT::GroupMemberInfoT<IData> m;
  m.group_id = 7;
  m.user_id = 502;
  m.group_role = 2;
  m.settings = 4;
  m.showname = L"Bo";
  m.fullname = L"Bob";
  m.online = 1;
  m.status = 2;
  m.login_time = FromBits(kNoonBits);
  m.msgrsvr_id = 3;
  m.entry_addr = L"127.0.0.1:9";
  m.value1 = 5;
  return m;
}
const Bytes kMemberBody = Body()
                              .I32(7).I32(502).I32(2).I32(0).I32(0).I32(4)
                              .Str(u"").Str(u"Bo").Str(u"Bob").Str(u"").Str(u"")
                              .U8(1).I16(2).F64(0).F64(kNoonBits).I32(3).Str(u"127.0.0.1:9").I16(5);

struct Case {
  const char* what;
  int type;
  const wchar_t* name;
  size_t size;  // as the kind's size rule counts it
  Bytes body;
  std::function<std::unique_ptr<IData>()> filled;
  std::function<std::unique_ptr<IData>()> fresh;
  bool root;
};

template <class R>
Case Kind(const char* what, const wchar_t* name, size_t size, Bytes body,
          std::function<void(R&)> fill) {
  return Case{what, R::kType, name, size, std::move(body),
              [fill] {
                auto r = std::make_unique<R>();
                fill(*r);
                return std::unique_ptr<IData>(std::move(r));
              },
              [] { return std::unique_ptr<IData>(std::make_unique<R>()); },
              std::is_base_of_v<RootData, R>};
}

const std::vector<Case>& Cases() {
  using namespace ROOT;
  static const std::vector<Case> cases = {
      Kind<SequenceT<RootData>>(
          "sequence request without a second name", L"Sequence", 12 + 2 * 4,
          Body().Str(u"STUN").Str(u"").I32(0), [](auto& r) { r.name = L"STUN"; }),
      Kind<SequenceT<RootData>>(
          "sequence reply", L"Sequence", 12 + 2 * 8, Body().Str(u"STUN").Str(u"CMCU").I32(77),
          [](auto& r) {
            r.name = L"STUN";
            r.name2 = L"CMCU";
            r.number = 77;
          }),
      Kind<NewUserT<RootData>>(
          "new user, a name outside the BMP", L"NewUser", 23 + 2 * (3 + 2 + 6),
          Body().Str(u"a@b").Str(u"pw").Str(u"Ann \U0001F600").Str(u"").I32(0).I16(0).U8(1),
          [](auto& r) {
            r.email = L"a@b";
            r.password = L"pw";
            r.fullname = L"Ann \U0001F600";
            r.created = 1;
          }),
      Kind<UpdateFriendT<RootData>>(
          "add friend", L"UpdateFriend", 21 + 2 * 2,
          Body().I32(501).I32(502).Str(u"Bo").I32(1).Str(u"").U8(1), [](auto& r) {
            r.user = 501;
            r.friend_id = 502;
            r.nickname = L"Bo";
            r.mode = 1;
            r.accepted = 1;
          }),
      Kind<RemoveFriendT<RootData>>("remove friend", L"RemoveFriend", 10,
                                    Body().I32(501).I32(502).U8(1).U8(0), [](auto& r) {
                                      r.user = 501;
                                      r.friend_id = 502;
                                      r.flag = 1;
                                    }),
      Kind<UpdateFriendsCatT<RootData>>("category without ids", L"UpdateFriendsCat", 12 + 2 * 4,
                                        Body().I32(501).Str(u"Work").I32(0), [](auto& r) {
                                          r.user = 501;
                                          r.cataname = L"Work";
                                        }),
      Kind<UpdateFriendsCatT<RootData>>(
          "category with two ids", L"UpdateFriendsCat", 12 + 2 * 4 + 4 * 2,
          Body().I32(501).Str(u"Work").I32(2).I32(502).I32(503), [](auto& r) {
            r.user = 501;
            r.cataname = L"Work";
            r.friends = {502, 503};
          }),
      Kind<RenameFriendsCatT<RootData>>("rename category", L"RenameFriendsCat", 12 + 2 * 7,
                                        Body().I32(501).Str(u"Work").Str(u"Job"), [](auto& r) {
                                          r.user = 501;
                                          r.old_cataname = L"Work";
                                          r.new_cataname = L"Job";
                                        }),
      Kind<StoreMessagesT<RootData>>("store nothing", L"StoreMessages", 5, Body().I32(0).U8(0),
                                     [](auto&) {}),
      Kind<StoreMessagesT<RootData>>("store a note", L"StoreMessages", 5 + kNoteBody.size(),
                                     Body().I32(1).Append(kNoteBody).U8(1), [](auto& r) {
                                       r.messages = {Note()};
                                       r.result = 1;
                                     }),
      Kind<GetMessages2T<RootData>>(
          "history request", L"GetMessages2", 28,
          Body().I32(502).I32(501).I32(3).F64(kNoonBits).I32(100).I32(0), [](auto& r) {
            r.id1 = 502;
            r.id2 = 501;
            r.tp = 3;
            r.time = FromBits(kNoonBits);
            r.limit = 100;
          }),
      Kind<GetMessages2T<RootData>>(
          "history reply", L"GetMessages2", 28 + kNoteBody.size(),
          Body().I32(0).I32(0).I32(0).F64(0).I32(0).I32(1).Append(kNoteBody),
          [](auto& r) { r.messages = {Note()}; }),
      Kind<GetGroupT<RootData>>("group request", L"GetGroup", 30,
                                Body().I32(7).Append(kEmptyGroup), [](auto& r) { r.group_id = 7; }),
      Kind<GetGroupT<RootData>>(
          "group reply", L"GetGroup", 4 + 26 + 2 * 6,
          Body().I32(7).I32(7).Str(u"Club").I16(1).Str(u"ab").I32(8).I32(9).I32(10), [](auto& r) {
            r.group_id = 7;
            r.info.group_id = 7;
            r.info.group_name = L"Club";
            r.info.kind = 1;
            r.info.group_descp = L"ab";
            r.info.group_flags = 8;
            r.info.number1 = 9;
            r.info.number2 = 10;
          }),
      Kind<GetGroupMembersT<RootData>>("members request", L"GetGroupMembers", 8,
                                       Body().I32(7).I32(0), [](auto& r) { r.key = 7; }),
      Kind<GetGroupMembersT<RootData>>("members reply", L"GetGroupMembers", 8 + kMemberBody.size(),
                                       Body().I32(7).I32(1).Append(kMemberBody), [](auto& r) {
                                         r.key = 7;
                                         r.members = {Member()};
                                       }),
      Kind<NewGroupT<RootData>>(
          "new group", L"NewGroup", 26 + 2 * 6,
          Body().Str(u"Club").I16(1).Str(u"ab").I32(2).I32(3).I32(501).I32(0), [](auto& r) {
            r.group_name = L"Club";
            r.kind = 1;
            r.group_descp = L"ab";
            r.number1 = 2;
            r.number2 = 3;
            r.owner_id = 501;
          }),
      Kind<SetGroupT<RootData>>(
          "set group", L"SetGroup", 23 + 2 * 6,
          Body().I32(7).Str(u"Club").I16(1).Str(u"ab").I32(8).I32(9).U8(0), [](auto& r) {
            r.group_id = 7;
            r.group_name = L"Club";
            r.kind = 1;
            r.group_descp = L"ab";
            r.group_flags = 8;
            r.number = 9;
          }),
      Kind<AppendGroupMemberT<RootData>>(
          "append member", L"AppendGroupMember", 21 + 2 * 2,
          Body().I32(7).I32(502).Str(u"Bo").I32(2).I32(4).U8(1), [](auto& r) {
            r.group_id = 7;
            r.user_id = 502;
            r.showname = L"Bo";
            r.group_role = 2;
            r.flags = 4;
            r.result = 1;
          }),
      // The same values as the append: only the header's type tells the two apart.
      Kind<ModifyGroupMemberT<RootData>>(
          "modify member", L"ModifyGroupMember", 21 + 2 * 2,
          Body().I32(7).I32(502).Str(u"Bo").I32(2).I32(4).U8(1), [](auto& r) {
            r.group_id = 7;
            r.user_id = 502;
            r.showname = L"Bo";
            r.group_role = 2;
            r.flags = 4;
            r.result = 1;
          }),
      Kind<DeleteGroupMemberT<RootData>>("delete member", L"DeleteGroupMember", 9,
                                         Body().I32(7).I32(501).U8(0), [](auto& r) {
                                           r.group_id = 7;
                                           r.user_id = 501;
                                         }),
      Kind<UI::CmdTransFileT<UiData>>("transfer of an 8-unit path", L"CmdTransFile", 16 + 2 * 8,
                                      Body().I32(502).I32(9).Str(u"C:\\a.txt").I32(3), [](auto& e) {
                                        e.peer_id = 502;
                                        e.link_id = 9;
                                        e.path = L"C:\\a.txt";
                                        e.svrid = 3;
                                      }),
      Kind<UI::CmdTransFileT<UiData>>("transfer of a 9-unit path", L"CmdTransFile", 16 + 2 * 9,
                                      Body().I32(502).I32(9).Str(u"/tmp/a.gz").I32(3), [](auto& e) {
                                        e.peer_id = 502;
                                        e.link_id = 9;
                                        e.path = L"/tmp/a.gz";
                                        e.svrid = 3;
                                      }),
      Kind<UI::JoinGroupT<UiData>>("join group", L"JoinGroup", 8, Body().I32(7).I32(501),
                                   [](auto& e) {
                                     e.group_id = 7;
                                     e.user_id = 501;
                                   }),
      Kind<UI::QuitGroupT<UiData>>("quit group", L"QuitGroup", 8, Body().I32(7).I32(501),
                                   [](auto& e) {
                                     e.group_id = 7;
                                     e.user_id = 501;
                                   }),
      Kind<UI::TaskCompleteT<UiData>>("history task done", L"TaskComplete", 12,
                                      Body().I32(5).Str(u"").I32(12), [](auto& e) {
                                        e.task_id = 5;
                                        e.result = 12;
                                      }),
  };
  return cases;
}

Bytes FrameOf(int type, const Bytes& body) {
  Bytes frame = Body().I16(0x5852).I32(static_cast<uint32_t>(body.size() + 8)).I16(type);
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

RootData& AsRoot(IData& record) { return dynamic_cast<RootData&>(record); }

TEST(RootKinds, EveryKindEncodesToItsBytesAndSize) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    auto record = c.filled();
    EXPECT_EQ(record->GetType(), c.type);
    EXPECT_STREQ(record->GetName(), c.name);
    EXPECT_EQ(record->GetSize(), static_cast<int>(c.size));
    EXPECT_EQ(c.body.size(), c.size);
    EXPECT_EQ(Encode(*record), c.body);
  }
}

TEST(RootKinds, EveryRequestTravelsAsItsFrameAndReadsBack) {
  for (const Case& c : Cases()) {
    if (!c.root) continue;
    SCOPED_TRACE(c.what);
    auto record = c.filled();
    const Bytes frame = ROOT::EncodeRxFrame(AsRoot(*record));
    EXPECT_EQ(frame, FrameOf(c.type, c.body));

    auto back = c.fresh();
    ASSERT_TRUE(ROOT::LoadData(AsRoot(*back), frame.data(), frame.size()));
    EXPECT_EQ(Encode(*back), c.body);
    const uint8_t* header = AsRoot(*back).header;
    EXPECT_EQ(Bytes(header, header + 8), Bytes(frame.begin(), frame.begin() + 8));
  }
}

TEST(RootKinds, EveryEventReadsBackFromItsBody) {
  for (const Case& c : Cases()) {
    if (c.root) continue;
    SCOPED_TRACE(c.what);
    auto back = c.fresh();
    SmartData::BinaryReader reader(c.body.data(), c.body.size());
    back->Read(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(Encode(*back), c.body);
  }
}

// A frame or body cut anywhere fails: LoadData reports it, an event's Read throws the reader's
// error.
TEST(RootKinds, TruncatedInputFailsCleanly) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const Bytes whole = c.root ? FrameOf(c.type, c.body) : c.body;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      SCOPED_TRACE(cut);
      auto back = c.fresh();
      if (c.root) {
        EXPECT_FALSE(ROOT::LoadData(AsRoot(*back), whole.data(), cut));
        continue;
      }
      SmartData::BinaryReader reader(whole.data(), cut);
      EXPECT_THROW(back->Read(reader), std::runtime_error);
    }
  }
}

// A list count that the frame cannot hold fails before anything is allocated for it.
TEST(RootKinds, ListCountsBeyondTheFrameFail) {
  struct Frame {
    const char* what;
    int type;
    Bytes body;
    std::function<std::unique_ptr<RootData>()> make;
  };
  const Frame frames[] = {
      {"members", 7504, Body().I32(7).I32(0x7FFFFFFF),
       [] { return std::make_unique<ROOT::GetGroupMembersT<RootData>>(); }},
      {"friend ids", 7420, Body().I32(501).Str(u"").I32(3).I32(1).I32(2),
       [] { return std::make_unique<ROOT::UpdateFriendsCatT<RootData>>(); }},
      {"messages", 7429, Body().I32(0xFFFFFFFF).U8(0),
       [] { return std::make_unique<ROOT::StoreMessagesT<RootData>>(); }},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    const Bytes frame = FrameOf(f.type, f.body);
    EXPECT_FALSE(ROOT::LoadData(*f.make(), frame.data(), frame.size()));
  }
}

TEST(RootKinds, ResetEmptiesEveryFieldAndTheHeader) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    auto record = c.filled();
    if (c.root) ROOT::FillRootHeader(AsRoot(*record));
    record->Reset();
    EXPECT_EQ(Encode(*record), Encode(*c.fresh()));
    if (!c.root) continue;
    EXPECT_EQ(Bytes(AsRoot(*record).header, AsRoot(*record).header + 8), Bytes(8, 0));
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "MeetLinkFixture.h"
#include "Common/LanguageTable.h"
#include "Platform/user/UserTypes.h"
#include "Tessel/db/RecordedLog.h"
#include "Tessel/meeting/McuClient.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "servers/meeting/MeetingServer.h"

namespace {

using TestEnv::WaitFor;
constexpr int kMeeting = 42;
constexpr int kHeartBeat = 7211;

int TypeOf(const std::string& frame) {
  return static_cast<unsigned char>(frame[6]) | static_cast<unsigned char>(frame[7]) << 8;
}

// The frame a record makes with this header, as the server must have received it.
template <class Record>
std::string Frame(Record record, int sender, int target) {
  FillMeetHeader(sender, target, kMeeting, &record);
  std::string bytes(static_cast<size_t>(record.GetSize()) + 20, '\0');
  MEET::SaveData(record, &bytes[0], bytes.size());
  return bytes;
}

template <class Record>
std::string UserFrame(int user, int sender, int target) {
  Record record;
  record.user_id = user;
  return Frame(record, sender, target);
}

// A client of a private meeting, joined as the commands' sender.
class CommandClient : public MEET::CMeetClient {
 public:
  bool Link(const Netlib::SocketAddress& server) { return Connect2MCU(server); }
  void SetLinkUp(bool up) { mcuUp_ = up ? 1 : 0; }
  HWND GetNotifyWindow() override { return reinterpret_cast<HWND>(0x4711); }
  std::vector<int>& Holders() { return micHolders_; }
  int Layout() const { return layout_; }
};

struct Delivered {
  HWND window;
  int type;
  int user;
  int code;
};

class MeetCommands : public SocketTest::SocketsFixture {
 protected:
  void SetUp() override {
    SocketsFixture::SetUp();
    MEET::CoreHooks hooks;
    hooks.selfUserId = [this] { return self_; };
    hooks.selfProfile = [this] { return me_; };
    hooks.postData = [this](HWND, const MEET::EventPtr& event) {
      std::lock_guard<std::mutex> guard(postedLock_);
      posted_.push_back(event);
      return TRUE;
    };
    hooks.performDataTo = [this](HWND window, SmartData::IData* event) -> LRESULT {
      auto* feedback = dynamic_cast<MEET::FeedBackT<MEET::MeetData>*>(event);
      delivered_.push_back({window, event->GetType(), feedback ? feedback->user_id : 0, feedback ? feedback->code : 0});
      return 0;
    };
    hooks.msgBox = [this](HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags) {
      asked_.push_back(std::wstring(text) + L"|" + caption + L"|" + std::to_wstring(flags));
      EXPECT_EQ(owner, reinterpret_cast<HWND>(0x4711)) << "owned by the notification window";
      return answer_;
    };
    MEET::SetCoreHooks(hooks);
    MEET::SetNoticeHook([this](const std::wstring& text) { notices_.push_back(text); });
  }
  void TearDown() override {
    MEET::SetCoreHooks({});
    MEET::SetNoticeHook(nullptr);
    SocketsFixture::TearDown();
  }

  MeetConnectInfo Info(uint32_t chairman, uint32_t mode, uint32_t role = 1) {
    MeetConnectInfo info;
    info.meetId = kMeeting;
    info.meetKind = MEET::CMeetClient::kPrivateMeeting;
    info.chairmanId = chairman;
    info.meetMode = mode;
    info.role = role;
    return info;
  }

  // What the client sent after its join: the commands' frames, without the marker.
  std::vector<std::string> SentAfterJoin(CommandClient& client) {
    // A heartbeat after the commands: once it is in, so is everything sent before it.
    client.SendMcuHeartbeat();
    std::vector<std::string> frames;
    EXPECT_TRUE(WaitFor([&] {
      frames = server_.FramesFrom(self_);
      return !frames.empty() && TypeOf(frames.back()) == kHeartBeat;
    }));
    if (frames.size() < 2) return {};
    return std::vector<std::string>(frames.begin() + 1, frames.end() - 1);
  }

  int self_ = 7;
  MEET::SelfProfile me_{L"Ann Lee", L"ann", 5, L"teaches maths", Netlib::SocketAddress()};
  int answer_ = IDOK;
  std::vector<Delivered> delivered_;
  std::vector<std::wstring> asked_;
  std::vector<std::wstring> notices_;
  std::mutex postedLock_;
  std::vector<MEET::EventPtr> posted_;  // from the link's thread
  TestServers::MeetingServer server_;
};

TEST_F(MeetCommands, TheJoinAnnouncesTheOwnMemberRecord) {
  me_.msgrServer = Netlib::SocketAddress("127.0.0.1:9100");
  CommandClient client;
  client.SetConnectInfo(Info(0, 0, 2));
  ASSERT_TRUE(client.Link(server_.McuAddress()));
  ASSERT_TRUE(WaitFor([&] { return !server_.FramesFrom(self_).empty(); }));
  MEET::MemberJoinT<MEET::MeetData> join;
  join.member.user_id = self_;
  join.member.role = 2;
  join.member.mic_slot = -1;
  join.member.name = L"Ann Lee";
  join.member.roles = 5;
  join.member.account = L"ann";
  join.member.profile_text = L"teaches maths";
  join.member.address = L"127.0.0.1:9100";
  EXPECT_EQ(server_.FramesFrom(self_)[0], Frame(join, self_, 0));
}

// Each case: the meeting state, the command, and the frames the server must have received.
TEST_F(MeetCommands, EachCommandSendsOnlyWhenItsPreconditionHolds) {
  using namespace MEET;
  struct Case {
    const char* name;
    uint32_t chairman, mode;
    std::vector<int> holders;
    std::function<void(CommandClient&)> command;
    std::function<std::vector<std::string>(int self)> expected;
  };
  const auto none = [](int) { return std::vector<std::string>(); };
  const Case cases[] = {
      {"mic for the chairman", 9, 0, {}, [](CommandClient& c) { c.DoTryforMic(9); }, none},
      {"mic for a holder", 9, 0, {5}, [](CommandClient& c) { c.DoTryforMic(5); }, none},
      {"mic for another", 9, 0, {5}, [](CommandClient& c) { c.DoTryforMic(6); },
       [](int self) { return std::vector<std::string>{UserFrame<TryforMicT<MeetData>>(6, self, 0)}; }},
      {"give up a mic not held", 9, 0, {5}, [](CommandClient& c) { c.DoGiveupMic(6); }, none},
      {"give up a held mic", 9, 0, {5}, [](CommandClient& c) { c.DoGiveupMic(5); },
       [](int self) { return std::vector<std::string>{UserFrame<GiveupMicT<MeetData>>(5, self, 0)}; }},
      {"the chairman gives up", 9, 0, {}, [](CommandClient& c) { c.DoGiveupMic(9); },
       [](int self) { return std::vector<std::string>{UserFrame<GiveupMicT<MeetData>>(9, self, 0)}; }},
      {"apply without a chairman in mode 4", 0, 4, {}, [](CommandClient& c) { c.ApplyChairman(); }, none},
      {"apply without a chairman in mode 1", 0, 1, {}, [](CommandClient& c) { c.ApplyChairman(); },
       [](int self) { return std::vector<std::string>{UserFrame<SetChairmanT<MeetData>>(self, self, 0)}; }},
      {"apply to the chairman", 9, 4, {}, [](CommandClient& c) { c.ApplyChairman(); },
       [](int self) { return std::vector<std::string>{Frame(ApplyChairmanT<MeetData>(), self, 9)}; }},
      {"grant to the chairman", 9, 0, {}, [](CommandClient& c) { c.DodoSetchairman(9); }, none},
      {"grant in mode 5", 9, 5, {}, [](CommandClient& c) { c.DodoSetchairman(6); }, none},
      {"grant in mode 6", 9, 6, {}, [](CommandClient& c) { c.DodoSetchairman(6); },
       [](int self) { return std::vector<std::string>{UserFrame<SetChairmanT<MeetData>>(6, self, 0)}; }},
      {"the mode it has", 9, 2, {}, [](CommandClient& c) { c.doSetMeetmode(2); }, none},
      {"leave mode 2 unasked", 9, 2, {}, [](CommandClient& c) { c.doSetMeetmode(1); },
       [](int self) {
         SetMeetModeT<MeetData> mode;
         mode.meet_mode = 1;
         return std::vector<std::string>{Frame(mode, self, 0)};
       }},
      {"feedback without a chairman", 0, 0, {}, [](CommandClient& c) { c.doFeedBack(3); }, none},
      {"feedback twice", 9, 0, {}, [](CommandClient& c) { c.doFeedBack(3); c.doFeedBack(3); },
       [](int self) {
         FeedBackT<MeetData> feedback;
         feedback.user_id = self;
         feedback.code = 3;
         return std::vector<std::string>{Frame(feedback, self, 9)};
       }},
      {"an empty notice", 9, 0, {}, [](CommandClient& c) { c.SendNotification(4, L""); c.SendNotification(4, nullptr); },
       none},
      {"a notice", 9, 0, {}, [](CommandClient& c) { c.SendNotification(4, L"exam at ten"); },
       [](int self) {
         MeetNotificationT<MeetData> notice;
         notice.user_id = self;
         notice.text = L"exam at ten";
         return std::vector<std::string>{Frame(notice, self, 4)};
       }},
      {"layout, camera and switches", 9, 0, {},
       [](CommandClient& c) {
         c.SendLayout(3);
         c.SendCameraChanged(4, 6);
         c.SendChatSwitch(0, false);
         c.SendTreeSwitch(4, true);
       },
       [](int self) {
         LayoutT<MeetData> layout;
         layout.layout = 3;
         CameraChangedT<MeetData> camera;
         camera.value = 6;
         SwitchOnT<MeetData> chat, tree;
         chat.user_id = tree.user_id = self;
         chat.feature = L"CHAT";
         tree.feature = L"TREE";
         tree.on = true;
         return std::vector<std::string>{Frame(layout, self, 0), Frame(camera, self, 4), Frame(chat, self, 0),
                                         Frame(tree, self, 4)};
       }},
  };
  for (const Case& c : cases) {
    ++self_;
    CommandClient client;
    client.SetConnectInfo(Info(c.chairman, c.mode));
    client.Holders() = c.holders;
    ASSERT_TRUE(client.Link(server_.McuAddress())) << c.name;
    c.command(client);
    EXPECT_EQ(SentAfterJoin(client), c.expected(self_)) << c.name;
  }
  EXPECT_TRUE(asked_.empty()) << "only leaving mode 3 asks";
}

TEST_F(MeetCommands, AGrantInALockedModeShowsTheForbidNotice) {
  CommandClient client;
  client.SetConnectInfo(Info(0, 3));
  client.ApplyChairman();
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], L"\u8BFE\u5802\u5F53\u524D\u7981\u6B62\u5207\u6362\u4E3B\u6301\u4EBA\u3002")
      << "the built-in text while the language table has none";
  const std::string table =
      "<language><text key=\"MSG_MEET_FORBID_SETCHAIRAMN\" value=\"The chair is locked.\"/></language>";
  ASSERT_EQ(GetLanguageTable().LoadXml(table.data(), static_cast<int>(table.size())), 1);
  client.DodoSetchairman(5);
  ASSERT_EQ(notices_.size(), 2u);
  EXPECT_EQ(notices_[1], L"The chair is locked.");
}

TEST_F(MeetCommands, LeavingTheViewModeAsksFirst) {
  const std::string table = "<language><text key=\"MSGBOX_CLOSEVCRVIEW\" value=\"Close the video view?\"/></language>";
  GetLanguageTable().LoadXml(table.data(), static_cast<int>(table.size()));
  CommandClient client;
  client.SetConnectInfo(Info(9, 3));
  ASSERT_TRUE(client.Link(server_.McuAddress()));
  answer_ = IDCANCEL;
  client.doSetMeetmode(1);
  answer_ = IDOK;
  client.doSetMeetmode(2);
  EXPECT_EQ(asked_, (std::vector<std::wstring>{L"Close the video view?||1", L"Close the video view?||1"}))
      << "OK and Cancel, the default caption";
  MEET::SetMeetModeT<MEET::MeetData> mode;
  mode.meet_mode = 2;
  EXPECT_EQ(SentAfterJoin(client), std::vector<std::string>{Frame(mode, self_, 0)}) << "Cancel sends nothing";
  EXPECT_EQ(client.GetConnectInfo().meetMode, 3u) << "the server's answer changes the mode";
}

TEST_F(MeetCommands, FeedbackIsStoredOnlyWhenSentAndEchoedToTheOwnWindow) {
  CommandClient client;
  client.SetConnectInfo(Info(0, 0));
  ASSERT_TRUE(client.Link(server_.McuAddress()));
  client.doFeedBack(2);  // no chairman: not stored either
  MeetConnectInfo info = Info(9, 0);
  client.SetConnectInfo(info);
  client.doFeedBack(2);
  client.doFeedBack(2);
  client.doFeedBack(4);
  ASSERT_EQ(SentAfterJoin(client).size(), 2u);
  ASSERT_EQ(delivered_.size(), 2u);
  EXPECT_EQ(delivered_[0].window, client.GetNotifyWindow());
  EXPECT_EQ(delivered_[0].type, 7222);
  EXPECT_EQ(delivered_[0].user, self_);
  EXPECT_EQ(delivered_[0].code, 2);
  EXPECT_EQ(delivered_[1].code, 4);
}

TEST_F(MeetCommands, OnlyTheChairmanOrAnAssistantForcesOutOrBans) {
  using namespace MEET;
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  struct Case {
    const char* name;
    uint32_t chairman, role;
    bool allowed;
  };
  for (const Case& c : {Case{"chairman", 0, 1, true}, Case{"assistant", 9, 2, true}, Case{"master", 9, 3, true},
                        Case{"member", 9, 1, false}, Case{"guest", 9, 0, false}}) {
    ++self_;
    CommandClient client;
    client.SetConnectInfo(Info(c.chairman ? c.chairman : static_cast<uint32_t>(self_), 0, c.role));
    auto member = boost::make_shared<ConfMember>();
    member->userId = 17;
    client.Members().Insert(member);
    ASSERT_TRUE(client.Link(server_.McuAddress()));
    client.DoForceLeave(17, L"");
    client.Ban2Post(17, 600, L"Bob");
    std::vector<std::string> expected;
    if (c.allowed) {
      ForceLeaveT<MeetData> force;
      force.user_id = 17;
      force.reason = L"ann";  // the own account stands for an empty name
      BanTimeT<MeetData> ban;
      ban.user_id = 17;
      ban.seconds = 600;
      ban.name = L"Bob";
      expected = {Frame(force, self_, 17), Frame(ban, self_, 17)};
    }
    EXPECT_EQ(SentAfterJoin(client), expected) << c.name;
    EXPECT_EQ(member->banTime, c.allowed ? 600 : 0) << c.name;
    const std::wstring traced = L"User[" + std::to_wstring(self_) + L"]Do Forceleave User[17- ] in meet[42]";
    EXPECT_EQ(log.Find(L"CMeetView::DoForceLeave()", traced).size(), c.allowed ? 1u : 0u)
        << c.name << ": the name traced as given";
  }
}

TEST_F(MeetCommands, ACommandWhileTheLinkIsDownTracesAndSendsNothing) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  CommandClient client;
  client.SetConnectInfo(Info(9, 0));
  ASSERT_TRUE(client.Link(server_.McuAddress()));
  client.SetLinkUp(false);
  client.DoTryforMic(self_);
  client.SendLayout(5);
  client.SendChatSwitch(0, false);
  EXPECT_EQ(log.Find(L"IMeetClient::DoTryforMic()", L"User[7]Do Apply Mic in meet[42]").size(), 1u);
  EXPECT_EQ(client.Layout(), 5) << "side effects still run";
  EXPECT_EQ(client.GetConnectInfo().chatOn, 0);
  client.SetLinkUp(true);
  EXPECT_TRUE(SentAfterJoin(client).empty());
}

TEST_F(MeetCommands, AMicrophoneRequestIsAnsweredWithTheNewHolders) {
  CommandClient client;
  client.SetConnectInfo(Info(9, 0));
  ASSERT_TRUE(client.Link(server_.McuAddress()));
  client.DoTryforMic(self_);
  MEET::EventPtr answer;
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> guard(postedLock_);
    for (const MEET::EventPtr& event : posted_) {
      if (event->GetType() == MEET::MeetChangedT<MEET::MeetData>::kType) answer = event;
    }
    return answer != nullptr;
  }));
  const auto* changed = dynamic_cast<const MEET::MeetChangedT<MEET::MeetData>*>(answer.get());
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->mic_holders, std::vector<int32_t>{self_});
  EXPECT_EQ(changed->chairman, 0) << "the server's own chairman";
}

}  // namespace

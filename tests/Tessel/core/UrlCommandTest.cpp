#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "Common/CmdLine.h"
#include "Common/LanguageTable.h"
#include "Common/MD5.h"
#include "CoreFixture.h"
#include "LoginSupport.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/PendingCommand.h"
#include "Tessel/core/TesselCommands.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "servers/directory/DirectoryServer.h"
#include "servers/http/HttpTestServer.h"
#include "servers/messenger/MessengerServer.h"
#include "support/TestSupport.h"

namespace {

using CoreTest::PumpUntil;
using CoreTest::RecordingFrame;
using LoginTest::Config;
typedef std::vector<std::pair<std::wstring, std::wstring>> Params;

const int kChat = 1002, kMeeting = 1004, kMain = 1001, kWeb = 2001;
const int kAuthUser = 7404, kFindUser3 = 7435, kGetUser3 = 7436;

// A running core logged in as "lin" (77) against a directory test server that also knows "ann"
// (88); every message box is recorded and answered with `answer_`. The messenger test server never
// acknowledges the login presence, so a login waits there until a test sets the state online.
class UrlCommandCore : public CoreTest::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    GetPendingCommand().Clear();
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(2);
    ASSERT_TRUE(server_.Start());
    messenger_.SetDropAcks(true);
    server_.AddEntry(L"MSGR", Platform::Utf8ToWide(messenger_.UdpAddress().ToString()), messenger_.Id());
    AddUser(L"lin", L"s3cret", 77);
    AddUser(L"ann", L"an0ther", 88);
    // The meetings the commands join, with the servers joining them needs.
    for (int meeting : {5, 9, 12, 13}) {
      TestServers::DirectoryMeeting m;
      m.info.meet_id = meeting;
      m.info.kind = 16;
      m.info.server_entry = L"<R><Entry mcu_addr=\"127.0.0.1:9001\" audio_addr=\"127.0.0.1:9002\" "
                            L"video_addr=\"127.0.0.1:9003\" /></R>";
      server_.AddMeeting(m);
    }
    LoginTest::SetRoots({server_.Address()});
    Config().SetString(L"url", L"dadu_api", L"");
    Config().SetString(L"config", L"exec_programs", L"");
  }
  void TearDown() override {
    // The login's transport and database close before the engine stops.
    core_->TermClient(5);
    server_.Stop();
    Netlib::TaskEngine::Instance().Stop();
    CoreFixture::TearDown();
    GetPendingCommand().Clear();
  }

  void AddUser(const std::wstring& account, const std::wstring& password, int id) {
    ROOT::GetUser3T<SmartData::IData> profile;
    profile.user_id = id;
    profile.email = account;
    server_.AddUser(account, MD5HexString(password), profile);
  }

  // The login presences the messenger server received.
  size_t Presences() const {
    size_t n = 0;
    for (const auto& d : messenger_.Received()) n += d.Header().type == 7032;
    return n;
  }
  // Waits until the login's reload is done and its presence sent.
  void AwaitReload(size_t before) {
    ASSERT_TRUE(PumpUntil([&] { return Presences() > before; }));
  }
  void GoOnline() {
    core_->SetState(Tessel::kOnline, 0);
    ASSERT_TRUE(PumpUntil([&] { return Frame(kMain) != nullptr; }));
  }
  void LogInAsLin() {
    const size_t reloads = Presences();
    ASSERT_TRUE(core_->Login(LoginCredential{L"lin", L"s3cret"}, L""));
    AwaitReload(reloads);
    ASSERT_EQ(core_->GetUserId(), 77);
    GoOnline();
  }

  // Hands the command to the core as the loader or a web page does; back once the frames saw it.
  void Send(const std::wstring& text, const Params& params) {
    auto command = boost::make_shared<UI::UrlCommandT<UI::UiData>>();
    command->command = text;
    for (const auto& p : params) {
      UI::UrlCommandParamT<SmartData::IData> param;
      param.name = p.first;
      param.value = p.second;
      command->params.push_back(param);
    }
    const size_t seen = frame_->Of(8618).size();
    ASSERT_TRUE(core_->PostDataToSelf(command));
    ASSERT_TRUE(PumpUntil([&] { return frame_->Of(8618).size() > seen; }));
  }

  HWND Frame(int kind, int key = 0, const wchar_t* text = nullptr) { return core_->QueryFrame(kind, key, 0, text); }
  static std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

  TestServers::DirectoryServer server_;
  TestServers::MessengerServer messenger_;
  std::unique_ptr<RecordingFrame> frame_ = std::make_unique<RecordingFrame>();
  std::vector<Platform::DialogRequest> asked_;
  INT_PTR answer_ = IDOK;
  Platform::ScopedDialogHook hook_{[this](const Platform::DialogRequest& r) {
    asked_.push_back(r);
    return answer_;
  }};
};

TEST_F(UrlCommandCore, DoLoginForNobodyOrTheOwnAccountOnlyBringsTheMainWindowForward) {
  LogInAsLin();
  const std::vector<Params> cases = {
      {},
      {{L"userid", L"0"}, {L"token", L"t"}},
      {{L"user", L""}, {L"password", L"x"}},
      {{L"User", L"LIN"}, {L"password", L"other"}},
      {{L"userid", L"77"}, {L"token", L"t"}},
  };
  for (const Params& params : cases) {
    HWND main = Frame(kMain);
    ASSERT_TRUE(main);
    ShowWindow(main, SW_HIDE);
    Send(L"dologin", params);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(main) != FALSE; })) << params.size();
  }
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
  EXPECT_EQ(core_->GetUserId(), 77);
  EXPECT_EQ(server_.Requests(kAuthUser), 1);  // the fixture's own login
  EXPECT_TRUE(asked_.empty());
}

TEST_F(UrlCommandCore, JoinConfNeedsAPositiveMeetingIdAndOpensOneMeetingWindow) {
  LogInAsLin();
  Send(L"dojoinconf", {{L"confid", L"0"}});
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].text, Text(L"ERROR_INVALID_PARAM"));
  EXPECT_EQ(asked_[0].flags, MB_OK | MB_SYSTEMMODAL);
  EXPECT_FALSE(Frame(kMeeting));
  Send(L"dojoinconf", {{L"ConfId", L"12"}});
  EXPECT_TRUE(Frame(kMeeting, 12));
  Send(L"dojoinconf", {{L"confid", L"13"}});
  EXPECT_FALSE(Frame(kMeeting, 13));  // one meeting at a time
  EXPECT_EQ(asked_.size(), 1u);
}

TEST_F(UrlCommandCore, TheFirstMatchingRowOfTheTableWins) {
  LogInAsLin();
  Send(L"dojoinconf+DOPELLAMME", {{L"receiver", L"ann"}, {L"confid", L"12"}});
  EXPECT_TRUE(Frame(kChat, 88));
  EXPECT_FALSE(Frame(kMeeting));
  Send(L"dopellamme", {{L"receiver", L"nobody"}});  // unknown users get no window
  EXPECT_EQ(server_.Requests(kFindUser3), 2);
  EXPECT_TRUE(asked_.empty());
}

TEST_F(UrlCommandCore, FriendInfoAndJoinGroupOpenTheirWindowsOrSayTheParametersAreInvalid) {
  server_.Handle(7509, [](ROOT::RootData&) { return true; });  // any group may be joined
  // The joined group is fetched and stored, so its window has a group to show.
  ROOT::GroupInfoT<SmartData::IData> group;
  group.group_id = 5;
  group.group_name = L"Chess club";
  server_.AddGroup(group);
  LogInAsLin();
  Send(L"friendinfo", {{L"email", L"ann"}});
  EXPECT_TRUE(Frame(3005, 88));  // the profile frame, a kind apart from the own settings' 3007
  Send(L"dojoingroup", {{L"groupid", L"5"}});
  EXPECT_TRUE(Frame(1003, 5));
  EXPECT_TRUE(asked_.empty());
  for (const auto& bad : std::vector<std::pair<std::wstring, Params>>{{L"friendinfo", {{L"email", L"nobody"}}},
                                                                      {L"friendinfo", {}},
                                                                      {L"dojoingroup", {{L"groupid", L"0"}}}}) {
    asked_.clear();
    Send(bad.first, bad.second);
    ASSERT_EQ(asked_.size(), 1u) << Platform::WideToUtf8(bad.first);
    EXPECT_EQ(asked_[0].text, Text(L"ERROR_INVALID_PARAM"));
  }
  server_.Handle(7509, [](ROOT::RootData&) { return false; });  // no answer: not joined
  asked_.clear();
  Send(L"dojoingroup", {{L"groupid", L"6"}});
  EXPECT_FALSE(Frame(1003, 6));
  EXPECT_EQ(asked_.size(), 1u);
}

TEST_F(UrlCommandCore, ACommandWhileLoggingInWaitsUntilTheClientIsOnline) {
  const size_t reloads = Presences();
  ASSERT_TRUE(core_->Login(LoginCredential{L"lin", L"s3cret"}, L""));
  Send(L"dojoinconf", {{L"confid", L"5"}});
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].text, Text(L"ERROR_OFFLINE"));
  EXPECT_FALSE(Frame(kMeeting));
  EXPECT_EQ(GetPendingCommand().GetValue(L"cmd"), L"dojoinconf");
  AwaitReload(reloads);
  GoOnline();
  ASSERT_TRUE(PumpUntil([&] { return Frame(kMeeting, 5) != nullptr; }));
  EXPECT_TRUE(IsPendingCommandEmpty());
  EXPECT_EQ(frame_->Of(8618).size(), 2u);  // handed in, then once more by the command task
}

TEST_F(UrlCommandCore, TheCommandLineRunsOnceTheClientIsOnline) {
  ASSERT_EQ(GetPendingCommand().Parse(L"kivo:dojoinconf?confid=9"), 2);
  LogInAsLin();
  ASSERT_TRUE(PumpUntil([&] { return Frame(kMeeting, 9) != nullptr; }));
  EXPECT_TRUE(IsPendingCommandEmpty());
  ASSERT_EQ(frame_->Of(8618).size(), 1u);
  EXPECT_EQ(frame_->Of(8618)[0].params, (std::vector<std::pair<std::wstring, std::wstring>>{{L"confid", L"9"}}));
}

// The probe lies beside the test program, which is the program's folder here.
TEST_F(UrlCommandCore, ExecStartsOnlyAnAllowedCompanionProgramAndWithoutArguments) {
  Config().SetString(L"config", L"exec_programs", L"Updrift.exe; CommandProbe.exe");
  ASSERT_EQ(Config().GetString(L"config", L"exec_programs"), L"Updrift.exe; CommandProbe.exe");
  LogInAsLin();
  for (const wchar_t* path : {L"/bin/touch", L"../core/CommandProbe.exe", L"CommandProbe.exe --flag",
                              L"CommandProbe.exe\" \"x", L"UpdaterStub", L""}) {
    Send(L"exec", {{L"path", path}});
  }
  Send(L"exec", {{L"path", L"commandprobe.EXE"}});
  const std::string log = TestEnv::Root() + "/home/probe.log";
  ASSERT_TRUE(TestEnv::WaitFor([&] { return TestEnv::FileExists(log) && !TestEnv::ReadFile(log).empty(); }));
  EXPECT_EQ(TestEnv::ReadFile(log), "0\n");  // one start, no arguments
}

// The user's settings from the server name no program the client may start, and move none of its
// addresses: only the client's own files do.
class DownloadedSettings : public UrlCommandCore {};

TEST_F(DownloadedSettings, ListingProgramsOrAddressesChangesNothing) {
  TestHttp::Server http;
  TestHttp::Response settings;
  settings.body = "<Root><Section value=\"config\"><item key=\"exec_programs\" value=\"CommandProbe.exe\"/></Section>"
                  "<Section value=\"url\"><item key=\"dadu_api\" value=\"http://127.0.0.1:1/api\"/></Section></Root>";
  http.SetRoute("/usersettings.xml", settings);
  Config().SetString(L"url", L"usersettings", Platform::Utf8ToWide(http.Url("/usersettings.xml")).c_str());
  LogInAsLin();
  ASSERT_TRUE(PumpUntil([&] { return !http.Requests().empty(); }));
  EXPECT_EQ(Config().GetString(L"config", L"exec_programs"), L"");
  EXPECT_EQ(Config().GetString(L"url", L"dadu_api"), L"");
  Send(L"exec", {{L"path", L"CommandProbe.exe"}});
  // The own list does start it: the one above was refused, not missed.
  Config().SetString(L"config", L"exec_programs", L"CommandProbe.exe");
  Send(L"exec", {{L"path", L"CommandProbe.exe"}});
  const std::string log = TestEnv::Root() + "/home/probe.log";
  ASSERT_TRUE(TestEnv::WaitFor([&] { return TestEnv::FileExists(log) && !TestEnv::ReadFile(log).empty(); }));
  CoreTest::Pump();
  EXPECT_EQ(TestEnv::ReadFile(log), "0\n");  // one start
  Config().SetString(L"url", L"usersettings", L"");
}

TEST_F(UrlCommandCore, PopupOfAnOutsideAddressCarriesNoSecrets) {
  LogInAsLin();
  ASSERT_FALSE(core_->GetPassword().empty());
  Send(L"popup", {{L"url", L""}});
  EXPECT_FALSE(Frame(kWeb));
  const DWORD before = GetTickCount();
  Send(L"popup", {{L"url", L"http://127.0.0.1/p?u=%uid%&p=%PWD%&t=%token%"}});
  const DWORD after = GetTickCount();
  HWND web = nullptr;
  for (DWORD tick = before; !web && tick - before <= after - before; ++tick) {
    web = Frame(kWeb, 0, (L"http://127.0.0.1/p?u=77&p=&t=&tid=" + std::to_wstring(static_cast<int>(tick))).c_str());
  }
  EXPECT_TRUE(web);
  EXPECT_EQ(Frame(kWeb), web);  // the only web window
}

// The user "ann" named by account and password, or by number and token.
class UrlCommandSwitch : public UrlCommandCore, public ::testing::WithParamInterface<Params> {};

TEST_P(UrlCommandSwitch, ACommandForAnotherUserLogsInAsThatUserAndRunsOnce) {
  LogInAsLin();
  Params params = GetParam();
  params.emplace_back(L"receiver", L"lin");
  const size_t reloads = Presences();
  Send(L"dopellamme", params);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].flags, MB_OKCANCEL | MB_SYSTEMMODAL);
  ASSERT_TRUE(PumpUntil([&] { return core_->GetUserId() == 88; }));
  AwaitReload(reloads);
  EXPECT_FALSE(Frame(kChat));  // not before the client is online
  EXPECT_EQ(GetPendingCommand().GetValue(L"receiver"), L"lin");
  GoOnline();
  ASSERT_TRUE(PumpUntil([&] { return Frame(kChat, 77) != nullptr; }));
  EXPECT_TRUE(IsPendingCommandEmpty());
  EXPECT_EQ(server_.Requests(kFindUser3), 1);
  EXPECT_EQ(frame_->Of(8618).size(), 2u);
  EXPECT_EQ(asked_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(UrlCommand, UrlCommandSwitch, ::testing::Values(Params{{L"userid", L"88"}, {L"token", L"tk-1"}}),
                         [](const ::testing::TestParamInfo<Params>&) { return std::string("ByToken"); });

// Anyone can write a link: its password logs nobody in. Once the person agreed, the current user
// is logged off and the command waits, without the password, for the login the window asks for.
TEST_F(UrlCommandCore, ACommandForAnotherAccountLogsOffAndWaitsWithoutItsPassword) {
  LogInAsLin();
  Send(L"dopellamme", {{L"user", L"Ann"}, {L"password", L"an0ther"}, {L"receiver", L"lin"}});
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].flags, MB_OKCANCEL | MB_SYSTEMMODAL);
  ASSERT_TRUE(PumpUntil([&] { return core_->GetClientState() == Tessel::kOffline; }));
  EXPECT_EQ(GetPendingCommand().GetValue(L"user"), L"Ann");
  EXPECT_EQ(GetPendingCommand().GetValue(L"receiver"), L"lin");
  EXPECT_EQ(GetPendingCommand().GetValue(L"password"), L"");
  EXPECT_EQ(server_.Requests(kAuthUser), 1);  // the fixture's own login only
}

TEST_F(UrlCommandCore, AnotherUserStaysOutWhenDeclinedOrWithoutCredentials) {
  LogInAsLin();
  const int lookups = server_.Requests(kGetUser3);
  answer_ = IDCANCEL;
  Send(L"dopellamme", {{L"user", L"ann"}, {L"password", L"an0ther"}, {L"receiver", L"lin"}});
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].flags, MB_OKCANCEL | MB_SYSTEMMODAL);
  Send(L"dopellamme", {{L"user", L"ann"}, {L"receiver", L"lin"}});
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[1].flags, MB_OKCANCEL | MB_SYSTEMMODAL);
  Send(L"dopellamme", {{L"userid", L"88"}, {L"receiver", L"lin"}});
  ASSERT_EQ(asked_.size(), 3u);
  EXPECT_EQ(asked_[2].text, Text(L"ERROR_INVALID_PARAM"));
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
  EXPECT_EQ(core_->GetUserId(), 77);
  EXPECT_EQ(server_.Requests(kAuthUser), 1);
  EXPECT_EQ(server_.Requests(kGetUser3), lookups);
  EXPECT_TRUE(IsPendingCommandEmpty());
  EXPECT_FALSE(Frame(kChat));
}

// The command line and links name no origin: one they carry is gone before the command is kept.
TEST(PeerMessageSafety, AnOriginOnTheCommandLineOrInALinkIsDropped) {
  for (const wchar_t* text : {L"cmd=sharelocal#^#file=/home/u/notes.txt#^#Origin=https://portal.system.test#^#",
                              L"kivo:sharelocal?file=/home/u/notes.txt&origin=https://portal.system.test"}) {
    CCmdLine command;
    ASSERT_GT(command.Parse(text), 0) << Platform::WideToUtf8(text);
    TesselCommands::DropOrigin(command);
    EXPECT_EQ(command.GetValue(L"origin"), L"") << Platform::WideToUtf8(text);
    EXPECT_EQ(command.GetValue(L"file"), L"/home/u/notes.txt") << Platform::WideToUtf8(text);
    EXPECT_EQ(command.GetValue(L"cmd"), L"sharelocal") << Platform::WideToUtf8(text);
  }
}

}  // namespace

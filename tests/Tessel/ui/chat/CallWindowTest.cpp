// The call window with "ann": its volume commands, what the link's levels do to it, the
// silence rule, the peer's cancel and what every end tells the peer and the chat window.
#include <algorithm>
#include <cstring>

#include "ChatFixture.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/ui/chat/P2PView.h"
#include "servers/stun/StunServer.h"

namespace ChatTest {
namespace {

using htmlayout::dom::element;
typedef MSGR::P2PCancelT<MSGR::MsgrData> P2PCancel;

std::vector<std::pair<WPARAM, LPARAM>>& Ended() {
  static std::vector<std::pair<WPARAM, LPARAM>> seen;
  return seen;
}
WNDPROC g_chatProc = nullptr;
LRESULT CALLBACK ChatProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 4136) Ended().emplace_back(wParam, lParam);
  return CallWindowProcW(g_chatProc, window, message, wParam, lParam);
}

class CallWindow : public ChatFixture {
 protected:
  void SetUp() override {
    ChatFixture::SetUp();
    RecordNotices();
    Ended().clear();
    chat_ = Open();
    ASSERT_TRUE(chat_);
    g_chatProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(chat_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChatProc)));
    call_ = CP2PFrame::OpenFrame(chat_, kAnn, 0, nullptr, SW_SHOW);
    ASSERT_TRUE(call_);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return Root() && Root().find_first("[id='CMD_MIC_VOLUME']"); }));
  }

  HWND CallView() { return ViewWindow(call_); }
  CChat_P2PView& Call() {
    auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(CallView(), L"ATL.CWindowImpl"));
    return *dynamic_cast<CChat_P2PView*>(object);
  }
  element Root() { return element::root_element(CallView()); }
  std::wstring Attr(const char* id, const char* name) {
    return Root().find_first((std::string("[id='") + id + "']").c_str()).attribute(name);
  }
  void Command(const char* id) {
    HtmlCommandRecord record{};
    record.window = CallView();
    record.code = HTMLCMD_COMMAND;
    for (size_t n = 0; id[n]; ++n) record.id[n] = static_cast<wchar_t>(id[n]);
    SendMessageW(CallView(), WM_HTMLCOMMAND, HTMLCMD_COMMAND, reinterpret_cast<LPARAM>(&record));
  }
  // A level report as the link makes it, from a thread of its own.
  void Level(int oldLevel, int newLevel, int reason) {
    std::thread([&] { Call().OnStunState(oldLevel, newLevel, reason); }).join();
    CoreTest::Pump();
  }
  bool CallOpen() { return IsWindow(call_) && core_->QueryFrame(CChat_P2PView::kFrameKind, kAnn, 0, nullptr); }
  void AddEntry(int16_t server, const Netlib::SocketAddress& address) {
    DB::tEntry entry;
    entry.entry_type = L"STUN";
    entry.server_id = server;
    entry.entry_addr = address;
    LocalDB::Instance().Insert(entry);
  }
  void Connect(int type, int server) {
    UI::CmdP2PConnectT<UI::UiData> connect;
    connect.id = 4711;
    connect.type = type;
    connect.direction = 1;
    connect.svrid = server;
    Deliver(call_, connect);
  }

  HWND chat_ = nullptr;
  HWND call_ = nullptr;
};

TEST_F(CallWindow, TheLevelCommandsStepThroughSixLevelsAndTheSwitchesRestoreTheStoredOne) {
  const struct {
    const char* vl;
    const char* st;
    int volume;
  } steps[] = {{"4", "open", 80}, {"5", "open", 100}, {"0", "close", 0},
               {"1", "open", 20}, {"2", "open", 40},  {"3", "open", 60}};
  EXPECT_EQ(Attr("CMD_MIC_VOLUME", "vl"), L"3");
  for (const auto& step : steps) {
    SCOPED_TRACE(step.vl);
    Command("CMD_MIC_VOLUME");
    EXPECT_EQ(Attr("CMD_MIC_VOLUME", "vl"), std::wstring(step.vl, step.vl + 1));
    EXPECT_EQ(Attr("CMD_MIC_MUTE", "st"), std::wstring(step.st, step.st + std::strlen(step.st)));
    EXPECT_EQ(Call().MicVolume(), step.volume);
  }
  Command("CMD_SPEAKER_MUTE");
  EXPECT_EQ(Attr("CMD_SPEAKER_MUTE", "st"), L"close");
  EXPECT_EQ(Attr("CMD_SPEAKER_VOLUME", "vl"), L"0");
  EXPECT_EQ(Call().SpeakerVolume(), 0);
  Command("CMD_SPEAKER_MUTE");
  EXPECT_EQ(Attr("CMD_SPEAKER_MUTE", "st"), L"open");
  EXPECT_EQ(Attr("CMD_SPEAKER_VOLUME", "vl"), L"3");
  EXPECT_EQ(Call().SpeakerVolume(), 60);
}

// A voice call opens the sound but no camera; the link failing closes the window, tells the peer
// and reports the call's length to the chat window.
TEST_F(CallWindow, AVoiceCallConnectsWithoutCameraAndEndsWhenTheLinkFails) {
  TestServers::StunServer server(TestServers::StunServer::Options{});
  AddEntry(5, server.Address());
  Connect(1, 5);
  EXPECT_EQ(Call().Clients(), 1u);
  EXPECT_EQ(Call().Type(), 1);
  Connect(1, 5);
  EXPECT_EQ(Call().Clients(), 1u) << "a second connect makes no second link";
  Level(3, 4, 0);
  EXPECT_TRUE(Call().MediaOpen());
  EXPECT_FALSE(Call().CameraOpen());
  Level(4, 0, 2);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(call_); }));
  ASSERT_TRUE(AwaitSent(P2PCancel::kType, 1));
  const P2PCancel cancel = Sent<P2PCancel>()[0];
  EXPECT_EQ(cancel.sender, kLin);
  EXPECT_EQ(cancel.reserved, 0);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !Ended().empty(); }));
  EXPECT_EQ(Ended()[0].first, 1u);
}

// The sliders set the devices' volumes as they are dragged or moved with the keys, and follow the
// level commands.
TEST_F(CallWindow, TheSlidersSetTheVolumesWhenDraggedOrMovedWithTheKeys) {
  auto mouse = [&](const char* id, UINT message, double share) {
    const RECT box = Root().find_first((std::string("[id='") + id + "']").c_str()).get_location(ROOT_RELATIVE | CONTENT_BOX);
    const int x = box.left + static_cast<int>(share * (box.right - box.left));
    SendMessageW(CallView(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, (box.top + box.bottom) / 2));
  };
  mouse("MIC_SLIDER", WM_LBUTTONDOWN, 0.5);
  EXPECT_EQ(Call().MicVolume(), 50);
  mouse("MIC_SLIDER", WM_MOUSEMOVE, 0.25);
  mouse("MIC_SLIDER", WM_LBUTTONUP, 0.25);
  EXPECT_EQ(Call().MicVolume(), 25);
  ASSERT_TRUE(Platform::HtmlDriver::PressKey(CallView(), VK_RIGHT));
  EXPECT_EQ(Call().MicVolume(), 26);
  mouse("SPEAKER_SLIDER", WM_LBUTTONDOWN, 0.9);
  mouse("SPEAKER_SLIDER", WM_LBUTTONUP, 0.9);
  ASSERT_TRUE(Platform::HtmlDriver::PressKey(CallView(), VK_END));
  EXPECT_EQ(Call().SpeakerVolume(), 100);
  EXPECT_EQ(Call().MicVolume(), 26) << "the keys move the focused slider only";
  Command("CMD_SPEAKER_VOLUME");  // level 3 -> 4
  EXPECT_EQ(Root().find_first("[id='SPEAKER_SLIDER']").get_value().get(-1), 80);
}

// Capture starts switched off: connecting sets both devices to the levels the page shows, so the
// peer hears the microphone shown open.
TEST_F(CallWindow, ConnectingSetsTheDevicesToTheLevelsThePageShows) {
  EXPECT_EQ(Call().MicVolume(), -1);
  Level(3, 4, 0);
  ASSERT_TRUE(Call().MediaOpen());
  EXPECT_EQ(Call().MicVolume(), 60);
  EXPECT_EQ(Call().SpeakerVolume(), 60);
}

TEST_F(CallWindow, ALevelZeroWithoutAReasonLeavesTheWindowOpen) {
  Level(1, 0, 0);
  EXPECT_TRUE(CallOpen());
}

TEST_F(CallWindow, WithoutATraversalServerTheWindowClosesAtOnceAndReportsNoTime) {
  Connect(2, 6);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(call_); }));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !Ended().empty(); }));
  EXPECT_EQ(Ended()[0], std::make_pair(WPARAM{2}, LPARAM{0}));
  ASSERT_TRUE(AwaitSent(P2PCancel::kType, 1));
}

TEST_F(CallWindow, TwoMinutesOfSilenceAreKeptAndTheNextSecondEndsTheCall) {
  Platform::ManualClock clock;
  Platform::ScopedClock inForce(clock);
  Level(3, 4, 0);
  auto tick = [&] { SendMessageW(CallView(), WM_TIMER, CChat_P2PView::kTimerId, 0); };
  clock.Advance(120000);
  tick();
  CoreTest::Pump();
  EXPECT_TRUE(CallOpen());
  ASSERT_TRUE(Root().find_first("[id='TEXT_STATUS']"));
  EXPECT_EQ(Root().find_first("[id='TEXT_STATUS']").text(), L"00:02:00");
  clock.Advance(1000);
  tick();
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(call_); }));
  EXPECT_NE(std::find(Notices().begin(), Notices().end(), Text(L"ERROR_NET_TIMEOUT")), Notices().end());
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !Ended().empty(); }));
  EXPECT_EQ(Ended()[0], std::make_pair(WPARAM{0}, LPARAM{121}));
}

// A third user's cancel that names the peer in its body is still the third user's.
TEST_F(CallWindow, ACancelWhoseHeaderIsNotThePeersLeavesTheCall) {
  P2PCancel forged;
  forged.sender = kAnn;
  FillMsgrHeader(MSGR::kMsgrReliable, kBob, kLin, &forged);
  EXPECT_EQ(Deliver(call_, forged), 0);
  CoreTest::Pump();
  EXPECT_TRUE(CallOpen());
  P2PCancel cancel;
  cancel.sender = kAnn;
  FillMsgrHeader(MSGR::kMsgrReliable, kAnn, kLin, &cancel);
  EXPECT_EQ(Deliver(call_, cancel), 1);
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !IsWindow(call_); }));
}

TEST_F(CallWindow, TheCloseQueryAsksAndCancelKeepsTheCall) {
  INT_PTR answer = IDCANCEL;
  std::vector<std::wstring> asked;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) -> INT_PTR {
    asked.push_back(request.text);
    return answer;
  });
  UI::CloseQueryT<UI::UiData> query;
  EXPECT_EQ(Deliver(call_, query), 0);
  EXPECT_EQ(asked, std::vector<std::wstring>{Text(L"MSGBOX_CHAT_CLOSEP2P")});
  answer = IDOK;
  EXPECT_EQ(Deliver(call_, query), 1);
}

}  // namespace
}  // namespace ChatTest

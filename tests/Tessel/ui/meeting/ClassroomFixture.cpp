#include "ClassroomFixture.h"

#include "../framework/DialogActor.h"
#include "Common/com/ComManager.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/CoreFixture.h"
#include "support/CommandLoop.h"
#include "support/TestSupport.h"

namespace ClassroomTest {

using htmlayout::dom::element;

void Fixture::SetUp() {
  MainWindowTest::Fixture::SetUp();
  ASSERT_TRUE(CCom_Manager::IO_InitManager(0, 0, 0));
  LogInWithMainWindow();
}

void Fixture::TearDown() {
  bob_.reset();
  // The window's end waits 100 ms on the clock for its leave to go out.
  WhileClockMoves([&] {
    while (HWND frame = core_->QueryFrame(CMeetView::kFrameKind, 0, 0, nullptr)) {
      core_->CloseFrame(frame);
      CoreTest::PumpUntil([frame] { return !IsWindow(frame); });
    }
  });
  CCom_Manager::IO_ReleaseManager();
  MainWindowTest::Fixture::TearDown();
}

int Fixture::AddMeeting(int kind, const std::wstring& masters, const std::wstring& members,
                        const std::wstring& fileServer) {
  const bool own = kind == MEET::CMeetClient::kPrivateMeeting;
  const auto text = [](const Netlib::SocketAddress& a) { return Platform::Utf8ToWide(a.ToString()); };
  TestServers::DirectoryMeeting meeting;
  meeting.info.name = L"Geometry 8B";
  meeting.info.kind = static_cast<int16_t>(kind);
  meeting.info.masters = masters;
  meeting.info.members = members;
  meeting.info.server_entry =
      L"<R><Entry mcu_addr=\"" + text(own ? meetingServer_.McuAddress() : meetingServer_.McuNetwireAddress()) +
      L"\" audio_addr=\"" + text(own ? meetingServer_.AudioAddress() : meetingServer_.AudioNetwireAddress()) +
      L"\" video_addr=\"" + text(own ? meetingServer_.VideoAddress() : meetingServer_.VideoNetwireAddress()) +
      L"\"" + (fileServer.empty() ? std::wstring() : L" file_server=\"" + fileServer + L"\"") + L"/></R>";
  return directory_.AddMeeting(meeting);
}

HWND Fixture::JoinFromDialog(int meetingId) {
  DialogActor actor(L"Join a meeting", [&](HWND shown) {
    element root = element::root_element(shown);
    Platform::HtmlDriver::TypeText(root.find_first("[name='meetid']"), std::to_wstring(meetingId).c_str());
    Platform::HtmlDriver::Click(root.find_first("#OK"));
  });
  Command("MENUITEM_JOINCONF", HTMLCMD_MENU_ITEM);
  EXPECT_TRUE(actor.Acted());
  return MeetingFrame(meetingId);
}

HWND Fixture::MeetingFrame(int meetingId) const {
  return core_->QueryFrame(CMeetView::kFrameKind, meetingId, 0, nullptr);
}

CMeetView& Fixture::Meeting(int meetingId) const {
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(MeetingFrame(meetingId), L"ATL.CWindowImpl"));
  return dynamic_cast<CMeetFrame*>(object)->GetView();
}

LRESULT Fixture::Click(int meetingId, const char* id, int code) const {
  const element found = Meeting(meetingId).GetRootElement().find_first("[id='%s']", id);
  EXPECT_TRUE(found.is_valid()) << id;
  return SendHtmlCommandRecord(found, code);
}

TestEnv::LineProgram& Fixture::Bob() {
  if (!bob_) {
    bob_ = std::make_unique<TestEnv::LineProgram>(
        std::vector<std::string>{TestEnv::TestBinDir() + "/Tessel/ui/meeting/MeetingPeer", TestEnv::BinDir(),
                                 Platform::WideToUtf8(directory_.Address()), "bob", "pw-bob"},
        &CoreTest::Pump, TestEnv::kQuitCommand);
    EXPECT_TRUE(bob_->AskUntil("", [](const std::vector<std::string>& lines) {
      return !lines.empty() && lines[0].find("online") == 0;
    }));
  }
  return *bob_;
}

void Fixture::Step() {
  if (!clock_) UseManualClock();
  clock_->Advance(1000);
  CoreTest::Pump();
}

}  // namespace ClassroomTest

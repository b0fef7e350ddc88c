// Two members in a class, end to end: the running client of this process logged in as "ann" with
// its main window, the directory, messenger and meeting test servers on loopback, and a second
// client, MeetingPeer ("bob"), the whole client in a process of its own joining with its meeting
// window. A meeting is joined as a user joins it, and a test reads both windows' state.
#pragma once

#include <memory>
#include <string>

#include "Tessel/ui/main/MainWindowFixture.h"
#include "Tessel/ui/meeting/MeetView.h"
#include "servers/meeting/MeetingServer.h"
#include "support/LineProgram.h"

namespace ClassroomTest {

class Fixture : public MainWindowTest::Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A meeting of that kind at the meeting server, "|"-separated lists of masters and members, and
  // the "host:port" of its file server when it has one.
  int AddMeeting(int kind, const std::wstring& masters, const std::wstring& members = L"",
                 const std::wstring& fileServer = L"");
  // Joins as the user does: the main window's meeting-number dialog, the number typed and OK'd.
  // The meeting window, null when none opened.
  HWND JoinFromDialog(int meetingId);
  HWND MeetingFrame(int meetingId) const;
  CMeetView& Meeting(int meetingId) const;
  // An HTML command of the meeting window's page, as a click on the element sends it.
  LRESULT Click(int meetingId, const char* id, int code) const;
  // The second member, logged in (started on first use).
  TestEnv::LineProgram& Bob();
  // From now on the manual clock; each step moves it a second on, serving the window.
  void Step();

  TestServers::MeetingServer meetingServer_;

 private:
  std::unique_ptr<TestEnv::LineProgram> bob_;
};

}  // namespace ClassroomTest

// What joining a meeting asks of the directory: the roles, the denials and the servers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MeetMgrFixture.h"
#include "Tessel/core/LoginSupport.h"
#include "Tessel/db/tMeeting.h"
#include "Tessel/meeting/MeetConnectInfo.h"

namespace {

using Role = MeetMgr::Role;

struct RoleCase {
  const char* what;
  std::wstring masters, members;
  int kind;
  std::wstring ownId, ownAccount;
  int userType;
  int role;
  std::wstring master;
};

TEST(MeetInfoRoles, TheOwnRoleComesFromTheExactEntriesOfTheLists) {
  const std::vector<RoleCase> cases = {
      {"first master", L"42|7", L"", 17, L"42", L"lin", 0, 3, L"42"},
      {"later master is an assistant", L"42|7", L"", 17, L"7", L"ann", 0, 2, L"42"},
      {"4 is not matched by 42", L"42|7", L"4", 17, L"4", L"bo", 0, 1, L"42"},
      {"nobody's guest", L"42|7", L"", 17, L"4", L"bo", 0, 0, L"42"},
      {"member of a class meeting", L"", L"4", 1, L"4", L"bo", 0, 2, L""},
      {"master by account, any case", L"Lin|7", L"", 17, L"42", L"LIN", 0, 3, L"lin"},
      {"a teacher is an assistant", L"", L"", 17, L"4", L"bo", 1, 2, L""},
  };
  for (const RoleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Role decided = MeetMgr::DecideRole(c.masters, c.members, c.kind, c.ownId, c.ownAccount, c.userType);
    EXPECT_EQ(decided.role, c.role);
    EXPECT_EQ(decided.master, c.master);
  }
  EXPECT_TRUE(MeetMgr::IsDenied(L"7|LIN", L"42", L"lin"));
  EXPECT_FALSE(MeetMgr::IsDenied(L"420|li", L"42", L"lin"));
  EXPECT_FALSE(MeetMgr::IsDenied(L"", L"42", L"lin"));
}

class MeetInfo : public MeetMgrFixture {
 protected:
  int AddMeeting(const std::wstring& masters, const std::wstring& entry, int kind = 16,
                 const std::wstring& denied = L"", bool closed = false) {
    TestServers::DirectoryMeeting meeting;
    meeting.info.name = L"Physics";
    meeting.info.kind = static_cast<int16_t>(kind);
    meeting.info.masters = masters;
    meeting.info.denied = denied;
    meeting.info.number2 = 9;
    meeting.info.server_entry = entry;
    meeting.closed = closed;
    return directory.AddMeeting(meeting);
  }
  static bool Recent(int id) {
    DB::tMeeting row;
    row.meet_id = id;
    return LocalDB::Instance().Find(row);
  }

  const std::wstring threeAddresses =
      L"<R><Entry mcu_addr=\"127.0.0.1:9001\" audio_addr=\"127.0.0.1:9002\" video_addr=\"127.0.0.1:9003\" "
      L"class_url=\"http://127.0.0.1/class?m=%meetid%\" /></R>";
};

TEST_F(MeetInfo, AnEntryTextWithThreeAddressesAndNoServerIdNeedsNoLocalEntry) {
  LogIn(L"ann");
  const int id = AddMeeting(L"42|7", threeAddresses);
  MeetMgr::MeetInfo info;
  info.meet_id = id;
  ASSERT_TRUE(Meet().funcMeet_InitMeetInfo(info));
  EXPECT_EQ(info.name, L"Physics");
  EXPECT_EQ(info.kind, 16);
  EXPECT_EQ(info.number, 9);
  EXPECT_EQ(info.role, 2);
  EXPECT_EQ(info.master, L"42");
  EXPECT_EQ(info.svrid, 0);
  EXPECT_EQ(info.mcu_addr, L"127.0.0.1:9001");
  EXPECT_EQ(info.audio_addr, L"127.0.0.1:9002");
  EXPECT_EQ(info.video_addr, L"127.0.0.1:9003");
  EXPECT_EQ(info.class_url.find(L"http://127.0.0.1/class?m=" + std::to_wstring(id)), 0u);
  EXPECT_TRUE(Recent(id));
  EXPECT_TRUE(TakeNotices().empty());

  MeetConnectInfo connect;
  connect.meetId = static_cast<uint32_t>(id);
  ASSERT_TRUE(Meet().GetMeetInfo(connect));
  EXPECT_EQ(connect.role, 2u);
  EXPECT_EQ(connect.meetValue, 9u);
  EXPECT_EQ(connect.videoEndpoint.ToString(), "127.0.0.1:9003");
  EXPECT_EQ(connect.castEndpoint.ToString(), "0.0.0.0:0");
  connect = MeetConnectInfo();
  connect.meetId = 999;
  EXPECT_FALSE(Meet().GetMeetInfo(connect));
  EXPECT_EQ(connect.meetValue, 100u);  // left as it was
  TakeNotices();
}

TEST_F(MeetInfo, MissingAddressesOrUnknownServersFailWithoutANotice) {
  LogIn(L"lin");
  const std::vector<std::wstring> entries = {
      L"<R><Entry mcu_addr=\"127.0.0.1:9001\" audio_addr=\"127.0.0.1:9002\" /></R>",
      L"<R><Entry server_id=\"77\" /></R>",
      L"not xml",  // and no local entry to fall back on
  };
  for (const std::wstring& entry : entries) {
    MeetMgr::MeetInfo info;
    info.meet_id = AddMeeting(L"42", entry);
    EXPECT_FALSE(Meet().funcMeet_InitMeetInfo(info));
    EXPECT_FALSE(Recent(info.meet_id));
  }
  EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(MeetInfo, ADeniedAccountOrAClosedMeetingIsRefusedWithItsNotice) {
  LogIn(L"lin");
  MeetMgr::MeetInfo info;
  info.meet_id = AddMeeting(L"7", threeAddresses, 16, L"7|LIN");
  EXPECT_FALSE(Meet().funcMeet_InitMeetInfo(info));
  std::wstring denied = Text(L"ERROR_JOINMEET_DENIED");
  denied.replace(denied.find(L"%MEETID%"), 8, std::to_wstring(info.meet_id));
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{denied});
  EXPECT_FALSE(Recent(info.meet_id));

  info.meet_id = AddMeeting(L"42", threeAddresses, 16, L"", true);
  EXPECT_FALSE(Meet().funcMeet_InitMeetInfo(info));
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"ERROR_JOINMEET_DENIED")});

  info.meet_id = 999;  // the server has no such meeting
  EXPECT_FALSE(Meet().funcMeet_InitMeetInfo(info));
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"ERROR_GETMEET_FAILED")});
}

TEST_F(MeetInfo, AServerIdTakesTheAddressesOfTheLocalEntries) {
  directory.AddEntry(L"MMCU", L"127.0.0.1:9101", 5);
  directory.AddEntry(L"MAUD", L"127.0.0.1:9102", 5);
  directory.AddEntry(L"CMCU", L"127.0.0.1:9201", 6);
  LogIn(L"lin");  // the login stores the server entries
  ASSERT_TRUE(CoreTest::PumpUntil([] { return Scalar("select count(*) from tEntry") == 3; }));

  MeetMgr::MeetInfo info;
  info.meet_id = AddMeeting(L"7", L"<R><Entry server_id=\"5\" /></R>", 17);
  ASSERT_TRUE(Meet().funcMeet_InitMeetInfo(info));
  EXPECT_EQ(info.svrid, 5);
  EXPECT_EQ(info.mcu_addr, L"127.0.0.1:9101");
  EXPECT_EQ(info.audio_addr, L"127.0.0.1:9102");
  EXPECT_EQ(info.video_addr, L"");
  EXPECT_FALSE(Recent(info.meet_id));  // private meetings are not listed

  info = MeetMgr::MeetInfo();
  info.meet_id = AddMeeting(L"7", L"<R><Entry server_id=\"6\" /></R>", 16);
  ASSERT_TRUE(Meet().funcMeet_InitMeetInfo(info));
  EXPECT_EQ(info.mcu_addr, L"127.0.0.1:9201");
  EXPECT_TRUE(Recent(info.meet_id));

  // A new meeting names the first meeting server in its entry text.
  const int created = Meet().funcRoot_NewMeeting(L"Instant", 1, L"lin", 3, 10);
  EXPECT_GT(created, 0);
  ASSERT_EQ(directory.CreatedMeetings().size(), 1u);
  const ROOT::NewMeetingT<SmartData::IData> sent = directory.CreatedMeetings()[0];
  EXPECT_EQ(sent.server_entry, L"<R><Entry server_id=\"5\" /></R>");
  EXPECT_EQ(sent.name, L"Instant");
  EXPECT_EQ(sent.number1, 3);
  EXPECT_EQ(sent.number2, 10);

  // With a file server the entry names its FTP address too; a configured entry is sent as it is.
  LoginTest::Config().SetString(L"config", L"filesvr", L"files.example");
  EXPECT_GT(Meet().funcRoot_NewMeeting(L"Instant", 1, L"lin", 3, 10), 0);
  EXPECT_EQ(directory.CreatedMeetings().back().server_entry,
            L"<R><Entry server_id=\"5\" ftp_addr=\"files.example:21\" /></R>");
  LoginTest::Config().SetString(L"config", L"filesvr", L"");
  LoginTest::Config().SetString(L"meet", L"meetsvr", L"<R><Entry server_id=\"8\" /></R>");
  EXPECT_GT(Meet().funcRoot_NewMeeting(L"Private", 17, L"lin", 2, 2), 0);
  EXPECT_EQ(directory.CreatedMeetings().back().server_entry, L"<R><Entry server_id=\"8\" /></R>");
  LoginTest::Config().SetString(L"meet", L"meetsvr", L"");
}

TEST_F(MeetInfo, ANewMeetingWithoutAMeetingServerIsNotAsked) {
  LogIn(L"lin");
  EXPECT_EQ(Meet().funcRoot_NewMeeting(L"Instant", 1, L"lin", 3, 10), 0);
  EXPECT_EQ(directory.Requests(ROOT::NewMeetingT<ROOT::RootData>::kType), 0);
}

}  // namespace

// The meeting manager: opens the meeting window behind a splash window, keeps the recently joined
// meetings, creates meetings and fetches what a meeting window needs to join one, and cleans up
// after a meeting closed. Linked into the module list after CommonMgr.
#pragma once

#include <string>
#include <vector>

#include "Tessel/core/Manager.h"
#include "Tessel/core/events/UiData.h"
#include "Tessel/core/events/UiMeetEvents.h"

namespace DB {
class tMeeting;
}
struct MeetConnectInfo;

class MeetMgr : public Manager {
 public:
  typedef UI::MeetInfoT<UI::UiData> MeetInfo;
  typedef UI::MeetClosedT<UI::UiData> MeetClosed;

  static MeetMgr* Instance();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  const wchar_t* GetName() const override { return L"MeetMgr"; }
  void RegisterEvents(Core::EventRegistry& registry) override;
  // Forgets the meetings joined more than a day ago.
  void Startup() override;
  bool Reload() override { return true; }
  void Shutdown() override {}

  // Opens the meeting window for that meeting; one meeting window at a time, so a join while one
  // is open only tells the user so.
  void JoinMeeting(int meetingId);
  // Appends the recent meetings, newest first.
  std::vector<DB::tMeeting>& funcDB_GetRecentMeetings(std::vector<DB::tMeeting>& meetings);

  // Creates a meeting at the directory: its id, 0 when there is no meeting server or no answer.
  int funcRoot_NewMeeting(const wchar_t* name, int16_t kind, const wchar_t* creator, int number1, int number2);
  // Who made the meeting (the first of its masters) and its name and kind, as the directory knows
  // them; false when no server answered or it holds no such meeting. Any thread.
  struct Made {
    std::wstring name;
    std::wstring creator;
    int kind = 0;
  };
  static bool funcRoot_GetMeetingMade(int meetingId, Made& made);
  // Fills the record for its meeting id: name, kind, the own role, the servers and the pages;
  // records the meeting among the recent ones. False (after a notice when the directory said
  // no) when the meeting cannot be joined.
  bool funcMeet_InitMeetInfo(MeetInfo& info);
  // The same for the meeting client, for the record's meeting id; the record stays as it was
  // when false.
  bool GetMeetInfo(MeetConnectInfo& connect);

  // The own role from the meeting's lists: 0 guest, 1 member, 2 assistant, 3 master; the first
  // master is the meeting's master. Lists are "|"-separated user ids or accounts.
  struct Role {
    int role = 0;
    std::wstring master;
  };
  static Role DecideRole(const std::wstring& masters, const std::wstring& members, int kind, const std::wstring& ownId,
                         const std::wstring& ownAccount, int userType);
  // Whether the own id or account is one of the denied list's entries.
  static bool IsDenied(const std::wstring& denied, const std::wstring& ownId, const std::wstring& ownAccount);

  LRESULT OnUiData_MeetClosed(const MeetClosed& closed);
  // The evaluation page opened after a meeting: [conf] price with the meeting's id as "confid";
  // empty when no page is configured.
  static std::wstring EvaluationUrl(int meetingId);

 private:
  MeetMgr() = default;
  bool InitForJoin(MeetInfo& info);
};

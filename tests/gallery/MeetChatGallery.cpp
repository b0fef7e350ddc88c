// The class chat page as a member sees it: lines to everybody, a private line to the user and a
// teacher's notice; and the same chat after the teacher turned it off. The records come as the
// meeting window hands them on; nothing is sent.
#include <memory>
#include <string>

#include "Gallery.h"
#include "MeetingUser.h"
#include "Platform/user/User.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/meeting/MeetPage_Chat.h"
#include "Tessel/ui/meeting/MeetRoles.h"

namespace {

using namespace MEET;

const int kTeacher = 7, kBo = 4, kMeeting = 20481;

void AddMember(CMeetClient& client, int id, int role, const wchar_t* name) {
  ConfMemberPtr member(new ConfMember);
  member->userId = id;
  member->role = static_cast<int16_t>(role);
  member->name = name;
  member->displayName = name;
  client.Members().Insert(member);
}

template <class Record>
void Hand(CMeetPage_Chat& page, Record& record, int sender, int extra) {
  FillMeetHeader(sender, extra, kMeeting, &record);
  int handled = 0;
  SendMessageW(page.m_hWnd, Record::kType, reinterpret_cast<WPARAM>(static_cast<SmartData::IData*>(&record)),
               reinterpret_cast<LPARAM>(&handled));
}

void Line(CMeetPage_Chat& page, int sender, int receiver, const wchar_t* text) {
  MeetMessageT<MeetData> line;
  line.sender = sender;
  line.receiver = receiver;
  line.text = std::wstring(L"<text><![CDATA[") + text + L"]]></text>";
  Hand(page, line, sender, receiver);
}

HWND Chat(bool switchedOff) {
  Gallery::ActAsMember42();
  static CMeetClient client;
  MeetConnectInfo info;
  info.meetId = kMeeting;
  info.role = MeetRoles::kMember;
  info.chairmanId = kTeacher;
  info.chatOn = 1;
  client.SetConnectInfo(info);
  client.Members().Clear();
  AddMember(client, Gallery::kMeetingSelf, MeetRoles::kMember, L"Lin Wu");
  AddMember(client, kTeacher, MeetRoles::kMaster, L"Mrs Li");
  AddMember(client, kBo, MeetRoles::kMember, L"Bo Chen");
  static std::unique_ptr<CMeetPage_Chat> page;
  page = std::make_unique<CMeetPage_Chat>(client);
  HWND window = page->Create(nullptr, RECT{0, 0, 300, 520}, nullptr, WS_POPUP | WS_VISIBLE);
  if (!window) return nullptr;
  Gallery::Settle();
  Line(*page, kTeacher, 0, L"Good morning! Open your books at page 40.");
  Line(*page, kBo, 0, L"Which exercise first?");
  Line(*page, kTeacher, 0, L"Exercise 3, the circles.");
  Line(*page, kTeacher, Gallery::kMeetingSelf, L"Lin, please show your answer on the whiteboard.");
  MeetNotificationT<MeetData> notice;
  notice.text = L"The quiz starts in five minutes.";
  Hand(*page, notice, kTeacher, 0);
  if (switchedOff) {
    SwitchOnT<MeetData> off;
    off.user_id = kTeacher;
    off.feature = L"CHAT";
    off.on = false;
    Hand(*page, off, kTeacher, 0);
  }
  Gallery::Settle();
  return window;
}

const bool registered = Gallery::Register({"meetchat", {
    Gallery::Shown("lines", [] { return Chat(false); }),
    Gallery::Shown("switched-off", [] { return Chat(true); }),
}});

}  // namespace

// The group chat window: a group with nothing said yet, a conversation among its members, and a
// large class whose member list scrolls. The groups and members are rows of the gallery's own
// local database; messages arrive as the messenger delivers them.
#include <string>

#include "Gallery.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/ui/chat/GroupView.h"

namespace {

const int kStudyGroup = 31, kLargeClass = 32;
const int kMei = 21, kOmar = 22, kSara = 23;

void StoreMember(int group, int user, const std::wstring& name, bool online, int status = 0, int role = 0) {
  DB::tGroupMember member;
  member.group_id = group;
  member.user_id = user;
  member.fullname = name;
  member.email = name.substr(0, name.find(L' ')) + L"@school.example";
  member.online = online;
  member.status = static_cast<int16_t>(status);
  member.group_role = role;
  LocalDB::Instance().Insert(member);
}

bool StoreGroups() {
  static const bool stored = [] {
    LocalDB& db = LocalDB::Instance();
    if (!db.Started()) db.Startup(4711);
    if (!db.Started()) return false;
    const int me = Tessel::Instance()->GetUserId();
    DB::tGroup study;
    study.group_id = kStudyGroup;
    study.group_name = L"Geometry study group";
    study.group_descp = L"Quiz on Friday: chapters 4 and 5. Bring a compass.";
    db.Insert(study);
    StoreMember(kStudyGroup, me, L"Lin Wu", true, 0, 1);
    StoreMember(kStudyGroup, kMei, L"Mei Chen", true);
    StoreMember(kStudyGroup, kOmar, L"Omar Haddad", true, 1);
    StoreMember(kStudyGroup, kSara, L"Sara Lind", false);
    DB::tGroup large;
    large.group_id = kLargeClass;
    large.group_name = L"Year 9 physics, all classes";
    large.group_descp = L"Announcements from the physics teachers.";
    db.Insert(large);
    StoreMember(kLargeClass, me, L"Lin Wu", true);
    const wchar_t* const first[] = {L"Ada", L"Ben", L"Cai", L"Dina", L"Emil", L"Fatima", L"Goran", L"Hana",
                                    L"Ivo", L"Jun", L"Kira", L"Luis", L"Maya", L"Nils"};
    const wchar_t* const last[] = {L"Berg", L"Costa", L"Ito"};
    int user = 100;
    for (const wchar_t* f : first) {
      for (const wchar_t* l : last) {
        ++user;
        StoreMember(kLargeClass, user, std::wstring(f) + L" " + l, user % 3 == 0, user % 7 == 0 ? 2 : 0,
                    user == 101 ? 1 : 0);
      }
    }
    return true;
  }();
  return stored;
}

void Deliver(HWND frame, int sender, int group, const std::wstring& body, double sent) {
  CGroupView::GroupMessage message;
  message.sender = sender;
  message.group = group;
  message.body = body;
  message.sent = sent;
  FillMsgrHeader(MSGR::kMsgrReliable, sender, Tessel::Instance()->GetUserId(), &message);
  int answer = 0;
  Tessel::Instance()->PerformData(frame, &message, &answer);
}

HWND Group(int group, bool conversation) {
  if (!StoreGroups()) return nullptr;
  Tessel* core = Tessel::Instance();
  core->ChangeMyInfo(L"Lin Wu", nullptr, nullptr, -1, -1);
  HWND frame = CGroupFrame::OpenFrame(nullptr, group, 0, nullptr, SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  const double morning = 47114.40;  // a fixed day, so every run shows the same times
  if (conversation) {
    Deliver(frame, kMei, group, L"<text id=\"s1\"><![CDATA[Has anyone solved exercise 4.7?]]></text>", morning);
    Deliver(frame, kOmar, group, L"<text id=\"s2\"><![CDATA[Yes, the angle is 35 degrees. I can explain after class.]]></text>",
            morning + 0.0004);
    Deliver(frame, core->GetUserId(), group, L"<text id=\"s3\"><![CDATA[Thanks! Let's meet in the library at four.]]></text>",
            morning + 0.0009);
    Deliver(frame, kMei, group, L"<text id=\"s4\"><![CDATA[See you there 👍]]></text>", morning + 0.0011);
  }
  Gallery::Settle();
  return frame;
}

const bool registered = Gallery::Register({"groupchat", {
    Gallery::Shown("empty", [] { return Group(kStudyGroup, false); }),
    Gallery::Shown("conversation", [] { return Group(kStudyGroup, true); }),
    Gallery::Shown("many-members", [] { return Group(kLargeClass, false); }),
}});

}  // namespace

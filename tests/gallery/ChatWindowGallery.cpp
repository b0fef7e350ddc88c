// The one-to-one chat window: an empty conversation, messages both ways with a picture and an
// outcome line, the information panel open (no pages configured, and the peer's two pages), and a
// peer who is offline. The peers are rows of a local database of the gallery's own; messages
// arrive as the messenger delivers them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Gallery.h"
#include "Common/ConfigMgr.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/chat/ChatView.h"

namespace {

const int kAnn = 7, kDan = 8;

bool StorePeers() {
  static const bool stored = [] {
    LocalDB& db = LocalDB::Instance();
    if (!db.Started()) db.Startup(4711);
    if (!db.Started()) return false;
    const struct {
      int id;
      const wchar_t* name;
      const wchar_t* message;
      bool online;
    } peers[] = {{kAnn, L"Ann Lee", L"Preparing the geometry lesson", true},
                 {kDan, L"Dan Okafor", L"Back on Monday", false}};
    for (const auto& p : peers) {
      DB::tFriend row;
      row.friend_id = p.id;
      row.email = std::wstring(p.name).substr(0, 3);
      row.fullname = p.name;
      row.personmsg = p.message;
      row.online = p.online;
      db.Insert(row);
    }
    return true;
  }();
  return stored;
}

void Deliver(HWND frame, int sender, int target, const std::wstring& body, double sent) {
  MSGR::ChatMessageT<MSGR::MsgrData> chat;
  chat.sender = sender;
  chat.body = body;
  chat.sent = sent;
  FillMsgrHeader(MSGR::kMsgrReliable, sender, target, &chat);
  int answer = 0;
  Tessel::Instance()->PerformData(frame, &chat, &answer);
}

// The information panel's pages: the peer's profile and classes, or none configured.
void SetInfoPages(bool browsers) {
  static const bool added = [] {
    const char* home = std::getenv("HOME");
    const std::string path = std::string(home ? home : "/tmp") + "/gallery-chat.cfg";
    if (FILE* file = std::fopen(path.c_str(), "w")) {
      std::fputs("<Root><Section value=\"im\"/></Root>", file);
      std::fclose(file);
    }
    return GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0) != 0;
  }();
  if (!added) return;
  GetAppConfig()->SetString(L"im", L"user_mini", browsers ? L"http://127.0.0.1/profile.htm?uid=%uid%" : L"");
  GetAppConfig()->SetString(L"im", L"user_course", browsers ? L"http://127.0.0.1/classes.htm?uid=%uid%" : L"");
}

HWND Chat(int peer, bool conversation, bool panel, bool browsers = false) {
  if (!StorePeers()) return nullptr;
  SetInfoPages(browsers);
  Tessel* core = Tessel::Instance();
  core->ChangeMyInfo(L"Lin Wu", nullptr, nullptr, -1, -1);
  HWND frame = CChatFrame::OpenFrame(nullptr, peer, 0, nullptr, SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  const int me = core->GetUserId();
  const double morning = 47114.40;  // a fixed day, so every run shows the same times
  if (conversation) {
    Deliver(frame, peer, me, L"<text id=\"g1\"><![CDATA[Hi Lin, can you check the figure for tomorrow?]]></text>", morning);
    Deliver(frame, me, peer, L"<text id=\"g2\"><![CDATA[Sure, send it over. 我看一下。]]></text>", morning + 0.0005);
    Deliver(frame, peer, me, L"<image id=\"g3\" url=\"CAMERA_L.png\" md5=\"0\"/>", morning + 0.001);
    SendMessageW(frame, CChatView::kMsgInviteAccepted, 0, 0);
    Deliver(frame, me, peer, L"<text id=\"g4\"><![CDATA[Looks good, see you at ten.]]></text>", morning + 0.002);
  }
  if (panel) {
    UI::ChatStateChangedT<UI::UiData> change;
    change.new_state = 8;
    change.old_state = 0;
    int answer = 0;
    core->PerformData(frame, &change, &answer);
  }
  Gallery::Settle();
  return frame;
}

// Two messages to a peer who was away: one kept for his next login, one the directory could not
// keep either, with its button that sends it again.
HWND Undelivered() {
  HWND frame = Chat(kDan, false, false);
  if (!frame) return nullptr;
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(frame, L"ATL.CWindowImpl"));
  NVChatCtrl& chat = dynamic_cast<CChatFrame*>(object)->GetView().ChatCtrl();
  const int me = Tessel::Instance()->GetUserId();
  const double evening = 47114.80;
  Deliver(frame, kDan, me, L"<text id=\"u1\"><![CDATA[I'm off until Monday.]]></text>", evening);
  Deliver(frame, me, kDan, L"<text id=\"u2\"><![CDATA[The lesson moved to room 4.]]></text>", evening + 0.01);
  Deliver(frame, me, kDan, L"<text id=\"u3\"><![CDATA[And bring the compasses.]]></text>", evening + 0.011);
  chat.MarkDelivery(L"u2", NVChatCtrl::Delivery::kStoredForLater);
  chat.MarkDelivery(L"u3", NVChatCtrl::Delivery::kNotDelivered);
  Gallery::Settle();
  return frame;
}

const bool registered = Gallery::Register({"chat", {
    Gallery::Shown("empty", [] { return Chat(kAnn, false, false); }),
    Gallery::Shown("conversation", [] { return Chat(kAnn, true, false); }),
    Gallery::Shown("panel", [] { return Chat(kAnn, true, true); }),
    Gallery::Shown("panel-browsers", [] { return Chat(kAnn, true, true, true); }),
    Gallery::Shown("offline", [] { return Chat(kDan, false, false); }),
    Gallery::Shown("undelivered", [] { return Undelivered(); }),
}});

}  // namespace

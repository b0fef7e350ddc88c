// The invitation panel of the chat window as the invited user sees it, for a voice call, a video
// call and a whiteboard.
#include <boost/make_shared.hpp>

#include "Gallery.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/chat/ChatView.h"

namespace {

const int kEva = 21;

bool StorePeer() {
  static const bool stored = [] {
    LocalDB& db = LocalDB::Instance();
    if (!db.Started()) db.Startup(4711);
    if (!db.Started()) return false;
    DB::tFriend row;
    row.friend_id = kEva;
    row.email = L"eva";
    row.fullname = L"Eva Martins";
    row.personmsg = L"Marking the essays";
    row.online = true;
    row.device = 1;
    db.Insert(row);
    return true;
  }();
  return stored;
}

HWND OpenChat() {
  if (!StorePeer()) return nullptr;
  Tessel::Instance()->ChangeMyInfo(L"Lin Wu", nullptr, nullptr, -1, -1);
  HWND frame = CChatFrame::OpenFrame(nullptr, kEva, 0, nullptr, SW_SHOW);
  Gallery::Settle();
  return frame;
}

// The page asks for the panel through the core's queue, which the gallery does not run: the
// change is handed to the window as the queue would.
void ShowPanel(HWND frame) {
  UI::ChatStateChangedT<UI::UiData> change;
  change.new_state = 2;
  change.old_state = 1;
  int answer = 0;
  Tessel::Instance()->PerformData(frame, &change, &answer);
  Gallery::Settle();
}

HWND Received(int type) {
  HWND frame = OpenChat();
  if (!frame) return nullptr;
  MSGR::InviteReqT<MSGR::MsgrData> request;
  request.sender = kEva;
  request.type = type;
  request.id = 800 + type;
  request.svrid = 1;
  FillMsgrHeader(MSGR::kMsgrReliable, kEva, Tessel::Instance()->GetUserId(), &request);
  int answer = 0;
  Tessel::Instance()->PerformData(frame, &request, &answer);
  Gallery::Settle();
  ShowPanel(frame);
  return frame;
}

const bool registered = Gallery::Register({"invite", {
    Gallery::Shown("voice-received", [] { return Received(1); }),
    Gallery::Shown("video-received", [] { return Received(2); }),
    Gallery::Shown("whiteboard-received", [] { return Received(4); }),
}});

}  // namespace

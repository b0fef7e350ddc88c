// The profile card in its frame, made by its own class: of oneself, of a friend with a nickname,
// and of a user nobody knows here. The profile web page needs a logged-in
// client's browser, so the card shows what stands under it.
#include "Gallery.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/ui/main/ProfilePage.h"

namespace {

const int kMaya = 90031;  // apart from the friends other windows of the gallery store

bool StoreFriend() {
  static const bool stored = [] {
    LocalDB& db = LocalDB::Instance();
    if (!db.Started()) db.Startup(4711);
    if (!db.Started()) return false;
    DB::tFriend row;
    row.friend_id = kMaya;
    row.email = L"maya@example.org";
    row.nickname = L"Maya (maths)";
    row.fullname = L"Maya Brooks";
    row.personmsg = L"Office hours on Tuesdays, 10 to 12.";
    db.Insert(row);
    return true;
  }();
  return stored;
}

HWND Card(int user) {
  if (!StoreFriend()) return nullptr;
  Tessel::Instance()->ChangeMyInfo(L"Lin Wu", L"Preparing the geometry lesson", nullptr, -1, -1);
  return CProfileFrame::OpenFrame(nullptr, user, 0, nullptr, SW_SHOW);
}

const bool registered = Gallery::Register({"profile", {
    Gallery::Shown("own", [] { return Card(Tessel::Instance()->GetUserId()); }),
    Gallery::Shown("friend", [] { return Card(kMaya); }),
    Gallery::Shown("unknown", [] { return Card(9999); }),
}});

}  // namespace

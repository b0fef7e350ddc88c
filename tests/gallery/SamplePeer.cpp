#include "SamplePeer.h"

#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"

namespace Gallery {

int SamplePeer() {
  static const int stored = [] {
    LocalDB& db = LocalDB::Instance();
    if (!db.Started()) db.Startup(4711);
    if (!db.Started()) return 0;
    DB::tFriend row;
    row.friend_id = 21;
    row.email = L"eva";
    row.fullname = L"Eva Martins";
    row.personmsg = L"Marking the essays";
    row.online = true;
    row.device = 1;
    db.Insert(row);
    return row.friend_id;
  }();
  return stored;
}

}  // namespace Gallery

// Sending to one user: straight to the messenger server the user is attached to while the user is
// online there, else through the own server, which keeps it for the user.
#include "Tessel/core/CoreHooks.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/msgr/MsgrData.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/engine/NetHelper.h"

int Tessel::SendToUser(int userId, MSGR::MsgrData* record) {
  if (!record) return 0;
  DB::tFriend row;
  row.friend_id = userId;
  const CoreHooks& hooks = GetCoreHooks();
  if (!hooks.findUser || !hooks.findUser(row)) return 0;
  Netlib::SocketAddress userServer;
  if (row.online && NetHelper::ParseAddressW(row.entry_addr.c_str(), &userServer)) {
    FillMsgrHeaderTo(MSGR::kMsgrReliable, userId_, userId, GetMsgrServer(), record);
    return SendData(userServer, record);
  }
  FillMsgrHeaderTo(MSGR::kMsgrPlain, userId_, userId, GetMsgrServer(), record);
  return SendData(GetMsgrServer(), record);
}

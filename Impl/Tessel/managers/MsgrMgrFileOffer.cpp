// Offering a file to another user: the checks, a relay link id from the directory, and the order
// to the file-transfer window.
#include <boost/make_shared.hpp>

#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/managers/MsgrMgrEvents.h"
#include "Tessel/net/root/RootMessages.h"

namespace {

const DWORD kLargestOffer = 536870912;  // 512 MiB
const int kNoticeSeconds = 3;

// A new link id from the directory's "STUN" sequence; below 1 when none could be had.
int NewLinkId() {
  ROOT::SequenceT<ROOT::RootData> sequence;
  sequence.name = L"STUN";
  if (!Tessel::Instance()->RootExecute(sequence)) return 0;
  return sequence.number;
}

}  // namespace

bool MsgrMgr::funcMsgr_SendFile(int peerId, const wchar_t* path) {
  DB::tFriend peer;
  peer.friend_id = peerId;
  bool stored = false;
  MsgrEvents::Guarded(L"MsgrMgr::funcMsgr_SendFile()", [&] { stored = LocalDB::Instance().Find(peer); });
  if (stored && !peer.online) {
    ShowNotify(GetLanguageTable().GetText(L"ERROR_PEEROFFLINE"), kNoticeSeconds);
    return false;
  }
  if (!path || !*path) return false;
  const DWORD size = GetFileLength(path);
  if (size == 0) {
    ShowNotify(GetLanguageTable().GetText(L"ERROR_FILE_EMPTY"), kNoticeSeconds);
    return false;
  }
  if (size > kLargestOffer) {
    ShowNotify(GetLanguageTable().GetText(L"ERROR_FILE_TOOLARGE"), kNoticeSeconds);
    return false;
  }
  const std::vector<DB::tEntry> relays = CommonMgr::Instance()->funcDB_GetEntrysByType(L"STUN");
  if (relays.empty()) return false;
  CLogHelper::Log(1, L"MsgrMgr::funcMsgr_SendFile()", L"STUN:%hs", relays.front().entry_addr.ToString().c_str());
  const int linkId = NewLinkId();
  if (linkId < 1) return false;
  auto order = boost::make_shared<UI::CmdTransFileT<UI::UiData>>();
  order->peer_id = peerId;
  order->link_id = linkId;
  order->path = path;
  order->svrid = relays.front().server_id;
  // Without the window nobody carries the transfer: that is a failure, not an offer.
  HWND window = FrameOpeners::Open(FrameType::kFileTrans, nullptr, peerId, linkId, path, SW_SHOW);
  if (!window) return false;
  ::PostMessageW(window, 4016, 0, 0);
  ::PostMessageW(window, 4015, 0, 0);
  return Tessel::Instance()->PostData(window, order) != FALSE;
}

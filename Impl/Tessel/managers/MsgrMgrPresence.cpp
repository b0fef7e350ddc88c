// Presence and membership events: the online state of friends, group and department members, the
// users seen on the local network, and the changes of groups and their members.
#include <boost/make_shared.hpp>

#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Platform/kernel/Clock.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tDepartmentMember.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tGroup.h"
#include "Tessel/db/tGroupMember.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/managers/MsgrMgrEvents.h"
#include "Tessel/net/msgr/MsgrHeader.h"

using MsgrEvents::Guarded;

namespace {

typedef MSGR::OnlineT<MSGR::MsgrData> Online;
typedef MSGR::Online2T<MSGR::MsgrData> Online2;
typedef MSGR::MulticastT<MSGR::MsgrData> Multicast;

const int kNotifyOnline = 4;  // bit of the "notify" setting
const int kOnlineSound = 2;
const int kOnlineSeconds = 3;
// A peer asking again within this time is not answered again.
const DWORD kMulticastAnswerInterval = 30000;

// The friend row and every membership of the user, each written on its own so that one row the
// database refuses does not keep the others stale.
void StorePresence(const wchar_t* method, const HeardPresence& p) {
  const int user = p.profile.user;
  Guarded(method, [&] {
    DB::tFriend row;
    row.friend_id = user;
    if (!LocalDB::Instance().Find(row)) return;
    ApplyPresence(row, p);
    LocalDB::Instance().Update(row);
  });
  for (DB::tGroupMember row : CommonMgr::Instance()->funcDB_GetGroupMembersByUser(user)) {
    ApplyPresence(row, p);
    Guarded(method, [&] { LocalDB::Instance().Update(row); });
  }
  for (DB::tDepartmentMember row : CommonMgr::Instance()->funcDB_GetDepartmentMembersByUser(user)) {
    ApplyPresence(row, p);
    Guarded(method, [&] { LocalDB::Instance().Update(row); });
  }
}

void TellFriendChanged(int user) {
  UI::FriendInfoChangedT<UI::UiData> changed;
  changed.friend_id = user;
  Tessel::Instance()->PerformDataToSelf(&changed);
}

LRESULT TellGroupWindow(int group) {
  HWND window = Tessel::Instance()->QueryFrame(FrameKind::kGroup, group, 0, nullptr);
  if (!window) return 0;
  UI::GroupInfoChangedT<UI::UiData> changed;
  changed.group_id = group;
  int answer = 0;
  return Tessel::Instance()->PerformData(window, &changed, &answer);
}

// The value of the leading decimal digits, 0 when there are none.
int LeadingNumber(const std::wstring& text) {
  int value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') break;
    value = value * 10 + (c - L'0');
  }
  return value;
}

bool IsOnline() { return Tessel::Instance()->GetClientState() == Tessel::kOnline; }

// Loopback, private and link-local addresses (host byte order): where a LAN peer can be.
bool IsLocalNetwork(uint32_t host) {
  const uint32_t a = host >> 24;
  const uint32_t b = (host >> 16) & 0xFF;
  return a == 127 || a == 10 || (a == 172 && b >= 16 && b < 32) || (a == 192 && b == 168) || (a == 169 && b == 254);
}

}  // namespace

LRESULT MsgrMgr::OnMsgrData_Online(SmartData::IData* data, BOOL&) {
  const auto* online = dynamic_cast<const Online*>(data);
  if (!online) return 0;
  CLogHelper::Log(1, L"Tessel::OnMsgrData_Online()", L"m_UserId=%d", online->user);
  // Presence comes through the server: anybody else's would rewrite the user's contacts.
  if (!IsOnline() || !Tessel::Instance()->FromMsgrServer(online)) return 0;
  HeardPresence p;
  p.profile = *online;
  heard_[online->user] = p;
  StorePresence(L"MsgrMgr::OnMsgrData_Online()", p);
  TellFriendChanged(online->user);
  return 0;
}

LRESULT MsgrMgr::OnMsgrData_Online2(SmartData::IData* data, BOOL&) {
  const auto* online = dynamic_cast<const Online2*>(data);
  if (!online) return 0;
  HeardPresence p;
  p.profile = *online;
  p.hasDevice = true;
  p.mac = online->device.substr(0, 16);
  p.device = LeadingNumber(p.mac.substr(0, 2));
  CLogHelper::Log(1, L"Tessel::OnMsgrData_Online()", L"m_UserId=%d, name=%ls, dev=%d", online->user,
                  online->fullname.c_str(), p.device);
  if (!IsOnline() || !Tessel::Instance()->FromMsgrServer(online)) return 0;
  heard_[online->user] = p;
  StorePresence(L"MsgrMgr::OnMsgrData_Online2()", p);
  if (GetAppConfig()->GetInt(L"config", L"notify", 0) & kNotifyOnline) {
    const std::wstring text = GetFilledText(L"MSG_FRD_ONLINE", L"%USERNAME%", online->fullname);
    FrameOpeners::Popup(text.c_str(), nullptr, nullptr, kOnlineSeconds);
    CTools::PlaySoundEx(kOnlineSound);
  }
  TellFriendChanged(online->user);
  return 0;
}

LRESULT MsgrMgr::OnMsgrData_Offline(SmartData::IData* data, BOOL&) {
  const auto* record = dynamic_cast<const MSGR::OfflineT<MSGR::MsgrData>*>(data);
  if (!record) return 0;
  const int user = record->user;
  CLogHelper::Log(1, L"Tessel::OnMsgrData_offline()", L"m_UserId=%d", user);
  if (!IsOnline() || !Tessel::Instance()->FromMsgrServer(record)) return 0;
  heard_.erase(user);
  // The three tables go offline together or not at all.
  Guarded(L"MsgrMgr::OnMsgrData_Offline()", [&] {
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(0);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    for (const char* sql : {"update tFriend set online=0 where friend_id=?",
                            "update tGroupMember set online=0 where user_id=?",
                            "update tDepartmentMember set online=0 where user_id=?"}) {
      st->Prepare(sql);
      st->Set(1, static_cast<int32_t>(user));
      st->Execute();
    }
    tr->Commit();
  });
  TellFriendChanged(user);
  return 0;
}

const HeardPresence* MsgrMgr::HeardPresenceOf(int user) const {
  auto it = heard_.find(user);
  return it == heard_.end() ? nullptr : &it->second;
}

// The stored LAN address is only where the peer was last heard from: whoever uses it must still
// have the peer prove who it is. Only peers on the local network other than the user are answered,
// and each at most once per interval, so that forged requests cannot turn the client into a
// reflector.
LRESULT MsgrMgr::OnMsgrData_Multicast(SmartData::IData* data, BOOL&) {
  auto* request = dynamic_cast<Multicast*>(data);
  if (!request) return 0;
  const Netlib::SocketAddress from = Netlib::SocketAddress::FromNet(request->from_ip, request->from_port);
  Tessel* core = Tessel::Instance();
  const int self = core->GetUserId();
  if (request->user == self || !IsLocalNetwork(from.HostAddress())) return 0;
  CommonMgr::Instance()->funcDB_AppendNeighbor(request->user, static_cast<int>(request->from_ip));
  if (MSGR::HeaderOf(*request).kind != MSGR::kMsgrAnnounce) return 0;
  const DWORD now = GetTickCount();
  auto last = multicastAnswered_.find(request->user);
  if (last != multicastAnswered_.end() && now - last->second < kMulticastAnswerInterval) return 0;
  multicastAnswered_[request->user] = now;
  Multicast answer;
  answer.user = self;
  FillMsgrHeader(MSGR::kMsgrPlain, self, request->user, &answer);
  core->SendData(from, &answer);
  return 0;
}

LRESULT MsgrMgr::OnMsgrData_AddGroupMember(SmartData::IData* data, BOOL&) {
  const auto* added = dynamic_cast<const MSGR::AddGroupMemberT<MSGR::MsgrData>*>(data);
  Tessel* core = Tessel::Instance();
  // Group changes come from the server only: anybody else's would rewrite the user's groups.
  if (!added || !core->FromMsgrServer(added)) return 0;
  if (added->user == core->GetUserId()) {
    LoadGroup(added->group);
    auto join = boost::make_shared<UI::JoinGroupT<UI::UiData>>();
    join->group_id = added->group;
    join->user_id = added->user;
    core->PostDataToSelf(join);
    return 0;
  }
  DB::tGroupMember row;
  row.group_id = added->group;
  row.user_id = added->user;
  row.fullname = added->fullname;
  row.personmsg = added->personmsg;
  row.showname = added->showname;
  row.group_role = added->group_role;
  row.settings = added->settings;
  row.online = added->online != 0;
  row.status = added->status;
  row.msgrsvr_id = added->msgrsvr_id;
  row.entry_addr = added->entry_addr;
  // A member told twice is updated: the window is told all the same.
  Guarded(L"MsgrMgr::OnMsgrData_AddGroupMember()", [&] {
    DB::tGroupMember stored = row;
    if (LocalDB::Instance().Find(stored)) {
      row.email = stored.email;
      row.avatar = stored.avatar;
      row.mac_addr = stored.mac_addr;
      row.device = stored.device;
      LocalDB::Instance().Update(row);
    } else {
      LocalDB::Instance().Insert(row);
    }
  });
  return TellGroupWindow(added->group);
}

LRESULT MsgrMgr::OnMsgrData_RemoveGroupMember(SmartData::IData* data, BOOL&) {
  const auto* removed = dynamic_cast<const MSGR::RemoveGroupMemberT<MSGR::MsgrData>*>(data);
  if (!removed || !Tessel::Instance()->FromMsgrServer(removed)) return 0;
  bool deleted = false;
  Guarded(L"MsgrMgr::OnMsgrData_RemoveGroupMember()", [&] {
    DB::tGroupMember row;
    row.group_id = removed->group;
    row.user_id = removed->user;
    if (!LocalDB::Instance().Find(row)) return;
    LocalDB::Instance().Delete(row);
    deleted = true;
  });
  return deleted ? TellGroupWindow(removed->group) : 0;
}

LRESULT MsgrMgr::OnMsgrData_GroupInfoChange(SmartData::IData* data, BOOL&) {
  const auto* change = dynamic_cast<const MSGR::GroupInfoChangeT<MSGR::MsgrData>*>(data);
  if (!change || !Tessel::Instance()->FromMsgrServer(change)) return 0;
  bool updated = false;
  Guarded(L"MsgrMgr::OnMsgrData_GroupInfoChange()", [&] {
    DB::tGroup row;
    row.group_id = change->group;
    if (!LocalDB::Instance().Find(row)) return;
    row.group_name = change->group_name;
    row.group_descp = change->group_descp;
    row.group_flags = change->group_flags;
    LocalDB::Instance().Update(row);
    updated = true;
  });
  if (!updated) return 0;
  UI::GroupInfoChangedT<UI::UiData> changed;
  changed.group_id = change->group;
  Tessel::Instance()->PerformDataToSelf(&changed);
  return 0;
}

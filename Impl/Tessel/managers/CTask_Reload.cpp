#include "Tessel/managers/CTask_Reload.h"

#include <boost/make_shared.hpp>

#include "Tessel/core/Tessel.h"
#include "Tessel/db/tMessage.h"
#include "Common/OleDate.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/root/RootMessages.h"

void CTask_Reload::DoExecute() {
  if (!Netlib::TaskEngine::Instance().PostCompletion(record_, this)) Release();
}

void CTask_ReloadFriends::DoComplete() {
  Reload();
  Tessel::Instance()->PostDataToSelf(boost::make_shared<UI::ReloadFriendsT<UI::UiData>>());
}

int CTask_ReloadFriends::Reload() {
  Tessel* core = Tessel::Instance();
  auto friends = boost::make_shared<ROOT::GetFriendsT<ROOT::RootData>>();
  friends->user = core->GetUserId();
  if (!core->RootExecute(*friends)) return 0;
  const int received = static_cast<int>(friends->friends.size());
  if (received > 0) {
    core->PostDataToSelf(friends);
    auto counts = boost::make_shared<ROOT::GetFriendMessagesCountT<ROOT::RootData>>();
    counts->user = core->GetUserId();
    counts->since = since;
    if (!core->RootExecute(*counts)) return 0;
    if (!counts->counts.empty()) core->PostDataToSelf(counts);
  }
  auto messages = boost::make_shared<ROOT::GetMessagesT<ROOT::RootData>>();
  messages->id1 = 0;
  messages->id2 = core->GetUserId();
  messages->tp = 5;
  messages->since = since;
  if (!core->RootExecute(*messages)) return 0;
  if (!messages->messages.empty()) core->PostDataToSelf(messages);
  return received;
}

double CTask_ReloadFriends::LastMessageDate() {
  const DB::tMessage last = CommonMgr::Instance()->funcDB_GetLastMessage(0);
  if (last.context.empty() || last.msg_time <= 0) return 0;
  return LocalTimeToOleDate(last.msg_time);
}

void CTask_ReloadGroups::DoComplete() {
  Reload();
  Tessel::Instance()->PostDataToSelf(boost::make_shared<UI::ReloadGroupsT<UI::UiData>>());
}

int CTask_ReloadGroups::Reload() {
  Tessel* core = Tessel::Instance();
  auto groups = boost::make_shared<ROOT::GetGroupsByUserT<ROOT::RootData>>();
  groups->user = core->GetUserId();
  if (!core->RootExecute(*groups)) return 0;
  const int received = static_cast<int>(groups->groups.size());
  // An empty answer must not wipe the stored groups: the handler replaces the whole table.
  if (received == 0) return 0;
  core->PostDataToSelf(groups);
  auto members = boost::make_shared<ROOT::GetGroupMembersByUserT<ROOT::RootData>>();
  members->key = core->GetUserId();
  if (!core->RootExecute(*members)) return 0;
  if (!members->members.empty()) core->PostDataToSelf(members);
  auto counts = boost::make_shared<ROOT::GetGroupMessagesCountT<ROOT::RootData>>();
  counts->user = core->GetUserId();
  counts->since = since;
  if (!core->RootExecute(*counts)) return 0;
  if (!counts->counts.empty()) core->PostDataToSelf(counts);
  return received;
}

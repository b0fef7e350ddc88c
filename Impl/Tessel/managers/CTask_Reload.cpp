#include "Tessel/managers/CTask_Reload.h"

#include <boost/make_shared.hpp>

#include "Tessel/core/Tessel.h"
#include "Tessel/net/RootMessages.h"

namespace {

void SetUser(ROOT::GetFriendsT<ROOT::RootData>& request, int user) { request.user = user; }
void SetUser(ROOT::GetGroupsByUserT<ROOT::RootData>& request, int user) { request.user = user; }
void SetUser(ROOT::GetGroupMembersByUserT<ROOT::RootData>& request, int user) { request.key = user; }

// Queues the reply when a server answered.
template <class Request>
bool FetchAndQueue() {
  Tessel* core = Tessel::Instance();
  auto request = boost::make_shared<Request>();
  SetUser(*request, core->GetUserId());
  if (!core->RootExecute(*request)) return false;
  core->PostDataToSelf(request);
  return true;
}

}  // namespace

void CTask_Reload::DoExecute() {
  if (!Netlib::TaskEngine::Instance().PostCompletion(record_, this)) Release();
}

void CTask_ReloadFriends::DoComplete() { FetchAndQueue<ROOT::GetFriendsT<ROOT::RootData>>(); }

void CTask_ReloadGroups::DoComplete() {
  if (!FetchAndQueue<ROOT::GetGroupsByUserT<ROOT::RootData>>()) return;
  FetchAndQueue<ROOT::GetGroupMembersByUserT<ROOT::RootData>>();
}

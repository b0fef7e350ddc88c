#include "Tessel/core/UserInfoChange.h"

#include "Tessel/core/Tessel.h"
#include "Tessel/net/root/RootMessagesUser.h"

bool SendUserInfoChange(const std::wstring& personmsg, int flags) {
  Tessel* core = Tessel::Instance();
  ROOT::ChangeUserInfoT<ROOT::RootData> change;
  change.user = core->GetUserId();
  change.value1 = core->GetFullname();
  change.value2 = personmsg;
  change.value3 = flags;
  change.value4 = static_cast<int16_t>(core->GetMyStatus());
  change.value5 = 0;
  return core->RootExecute(change) != FALSE;
}

bool ChangeFriendAuth(int value) {
  Tessel* core = Tessel::Instance();
  if (!SendUserInfoChange(core->GetPersonmsg(), value)) return false;
  core->ChangeMyInfo(nullptr, nullptr, nullptr, -1, value);
  return true;
}

bool RefreshOwnProfile() {
  Tessel* core = Tessel::Instance();
  ROOT::GetUser3T<ROOT::RootData> user;
  user.user_id = core->GetUserId();
  if (!core->RootExecute(user) || user.user_id == 0 || user.user_id != core->GetUserId()) return false;
  core->ChangeMyInfo(user.fullname.c_str(), user.personmsg.c_str(), nullptr, -1, -1);
  return true;
}

#include "Tessel/core/UserInfoChange.h"

#include <memory>

#include "Common/LanguageTable.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/RootRequestLater.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/net/root/RootMessagesUser.h"

namespace {

typedef ROOT::ChangeUserInfoT<ROOT::RootData> ChangeUserInfo;

// Built on the user-interface thread, from what the core holds now.
std::shared_ptr<ChangeUserInfo> MakeChange(const std::wstring& personmsg, int flags) {
  Tessel* core = Tessel::Instance();
  auto change = std::make_shared<ChangeUserInfo>();
  change->user = core->GetUserId();
  change->value1 = core->GetFullname();
  change->value2 = personmsg;
  change->value3 = flags;
  change->value4 = static_cast<int16_t>(core->GetMyStatus());
  change->value5 = 0;
  return change;
}

}  // namespace

bool SendUserInfoChange(const std::wstring& personmsg, int flags) {
  return Tessel::Instance()->RootExecute(*MakeChange(personmsg, flags)) != FALSE;
}

void ChangeFriendAuth(int value) {
  Tessel* core = Tessel::Instance();
  if (value == core->GetFlags()) return;
  RootRequestLater::Execute(MakeChange(core->GetPersonmsg(), value), [value](bool answered) {
    if (!answered) {
      FrameOpeners::Notify(GetLanguageTable().GetText(L"ERROR_CHANGEINFO_FAILED"), 3);
      return;
    }
    Tessel::Instance()->ChangeMyInfo(nullptr, nullptr, nullptr, -1, value);
  });
}

void RefreshOwnProfile() {
  Tessel* core = Tessel::Instance();
  const int own = core->GetUserId();
  auto user = std::make_shared<ROOT::GetUser3T<ROOT::RootData>>();
  user->user_id = own;
  RootRequestLater::Execute(user, [user, own](bool answered) {
    Tessel* core = Tessel::Instance();
    // A reply for someone else, or one that came after the user logged off or changed.
    if (!answered || user->user_id == 0 || user->user_id != own || core->GetUserId() != own) return;
    core->ChangeMyInfo(user->fullname.c_str(), user->personmsg.c_str(), nullptr, -1, -1);
  });
}

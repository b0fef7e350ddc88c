#include "Tessel/ui/contacts/TreeActions.h"

#include <cstdio>
#include <string>

#include "Common/PageValues.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/contacts/ContactModes.h"
#include "Tessel/core/Tools.h"

namespace TreeActions {

using htmlayout::dom::element;

namespace {

const DWORD kAllFiles = 0x200;

// The number after the prefix of a whole id, 0 when the id does not read so.
int IdNumber(const std::wstring& id, const wchar_t* prefix) {
  int number = 0;
  std::wstring format = prefix;
  format += L"%d";
  return std::swscanf(id.c_str(), format.c_str(), &number) == 1 ? number : 0;
}

}  // namespace

int MemberId(const element& row) {
  if (!row.is_valid()) return 0;
  return TextToInt(row.attribute("member_id"));
}

bool SendMessageTo(int memberId, int scope) {
  if (memberId == 0) return false;
  HWND chat = FrameOpeners::Open(FrameType::kChat, nullptr, memberId, scope, nullptr, kShowNormal);
  if (!chat) return false;
  PostMessageW(chat, Tessel::kFrameBringToFront, 1, 0);
  return true;
}

void SendFileTo(HWND owner, int memberId) {
  if (memberId == 0) return;
  std::wstring path;
  if (!CTools::FileDialog(owner, path, true, kAllFiles) || path.empty()) return;
  MsgrMgr::Instance()->funcMsgr_SendFile(memberId, path.c_str());
}

// The history window of the conversation, brought forward when it is open already.
void ShowHistory(int memberId, int messageType) {
  if (memberId == 0) return;
  HWND window = FrameOpeners::Open(FrameType::kHistory, nullptr, memberId, messageType, nullptr, kShowNormal);
  if (window) PostMessageW(window, Tessel::kFrameBringToFront, 1, 0);
}

void ShowProfile(int memberId) {
  if (memberId == 0) return;
  MsgrMgr::Instance()->ShowUserProfile(memberId);
}

bool OpenRow(int memberId) {
  if (memberId == 0) return false;
  if (memberId == Tessel::Instance()->GetUserId()) {
    MsgrMgr::Instance()->ShowMyInfo();
    return false;
  }
  return SendMessageTo(memberId, 0);
}

void ShowRowEmail(const element& pageRoot, const element& row) {
  element select = pageRoot.find_first("[id='CTRL_FRIEND_SELECT']");
  if (!select.is_valid() || !row.is_valid()) return;
  select.set_value(json::value::from_string(row.attribute("email")));
  select.update();
}

void CheckModeItems(const element& popup, const char* prefix, int mode) {
  for (int n = 1; n <= 3; ++n) {
    element item = popup.find_first("[id='%s%d']", prefix, n);
    if (!item.is_valid()) continue;
    if (mode == n) {
      item.set_state(STATE_CHECKED, 0, false);
    } else {
      item.set_state(0, STATE_CHECKED, false);
    }
  }
  popup.update();
}

bool ApplyModeItem(const element& item) {
  const std::wstring id = item.attribute("id");
  if (const int name = IdNumber(id, L"MENUITEM_NAME_")) {
    ContactModes::SetNameMode(name);
    return true;
  }
  if (const int sort = IdNumber(id, L"MENUITEM_SORT_")) {
    ContactModes::SetSortMode(sort);
    return true;
  }
  return false;
}

}  // namespace TreeActions

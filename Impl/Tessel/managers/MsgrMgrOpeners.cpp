// The messenger's web pages, a user's profile and the own information page.
#include "Common/ConfigMgr.h"
#include "Platform/user/MessageQueue.h"
#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/managers/MsgrMgr.h"

namespace {

const int kShowNormal = 5;  // SW_SHOW

std::wstring ImSetting(const wchar_t* key) { return GetAppConfig()->GetString(L"im", key); }

}  // namespace

void MsgrMgr::ShowNews(const std::wstring& url) {
  std::wstring page = url.empty() ? ImSetting(L"news") : url;
  if (page.empty()) return;
  CTools::ExpandUrl(page);
  HWND main = Tessel::Instance()->QueryFrame(FrameKind::kMain, 0, 0, nullptr);
  if (HWND web = FrameOpeners::Open(FrameType::kWeb, main, 0, 0, page.c_str(), kShowNormal)) {
    PostMessageW(web, Tessel::kFrameBringToFront, 0, 0);
  }
}

void MsgrMgr::ShowSearch() {
  std::wstring page = ImSetting(L"search");
  if (page.empty()) return;
  CTools::ExpandUrl(page);
  FrameOpeners::Open(FrameType::kWeb, nullptr, 0, 0, page.c_str(), kShowNormal);
}

HWND MsgrMgr::ShowUserProfile(int userId) { return FrameOpeners::Open(FrameType::kProfile, nullptr, userId, 0, nullptr, kShowNormal); }

void MsgrMgr::ShowMyInfo() {
  // The page's own address is the frame's business; the setting only says there is one.
  if (ImSetting(L"user_info").empty()) return;
  FrameOpeners::Open(FrameType::kMyInfo, nullptr, Tessel::Instance()->GetUserId(), 0, nullptr, kShowNormal);
}

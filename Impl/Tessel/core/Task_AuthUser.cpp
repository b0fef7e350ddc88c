#include "Tessel/core/Task_AuthUser.h"

#include "Common/ConfigMgr.h"
#include "Platform/user/MessageQueue.h"

Task_AuthUser::Task_AuthUser(HWND resultWindow, const LoginCredential& credential,
                             AuthFunction auth, RefuseFunction refuse)
    : window_(resultWindow), credential_(credential), auth_(auth), refuse_(refuse) {}

void Task_AuthUser::Run() {
  BOOL result = FALSE;
  // Such a site logs in only by user id and token: a password login is refused at once rather
  // than left logging in until the user gives up.
  if (!GetAppConfig()->GetString(L"url", L"dadu_api").empty()) {
    if (refuse_) refuse_();
  } else if (auth_) {
    result = auth_(credential_);
  }
  PostMessageW(window_, kMsgTaskComplete, static_cast<WPARAM>(result), 0);
}

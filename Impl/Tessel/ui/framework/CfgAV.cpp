#include "Tessel/ui/framework/CfgAV.h"

#include "Common/LanguageTable.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/managers/MsgrMgr.h"

HWND CCfgAV::OpenForUser() {
  Tessel* core = Tessel::Instance();
  if (core->IsServiceActive()) {
    MsgrMgr::Instance()->ShowNotify(GetLanguageTable().GetText(L"ERROR_SERVICEEXIST"), 3);
    return nullptr;
  }
  return FrameOpeners::Open(FrameType::kCfgAV, nullptr, core->GetUserId(), 0, nullptr, SW_SHOW);
}

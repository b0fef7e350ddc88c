// The messenger manager's start-up, reload after a login and shut-down.
#include "Common/LogHelper.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/MessageQueue.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/managers/CommonMgrQuery.h"
#include "Tessel/managers/MsgrMgr.h"

MsgrMgr::~MsgrMgr() { WaitForUsers(L"MsgrMgr::~MsgrMgr()"); }

void MsgrMgr::ClearNeighbors(const wchar_t* method) {
  CommonMgrQuery::Run(method, CommonMgrQuery::kWrite,
                      [](IBPP::Statement& st) { st->ExecuteImmediate("delete from tNeighbor"); });
}

void MsgrMgr::Startup() {
  CLogHelper::Log(1, L"MsgrMgr::Startup()", L"begin");
  ClearNeighbors(L"MsgrMgr::Startup()");
}

bool MsgrMgr::Reload() {
  LoadAvatar(Tessel::Instance()->GetUserId(), 0);
  return true;
}

void MsgrMgr::Shutdown() {
  // Tasks still waiting for their delay go without running; those already running report to
  // this thread by posting or by sending, so the wait keeps handling what is sent to it.
  CancelTasks();
  const DWORD started = GetTickCount();
  while (RefCount() != 0) {
    if (GetTickCount() - started >= kShutdownWaitMs) {
      CLogHelper::Log(1, L"MsgrMgr::Shutdown()", L"%d tasks still running", static_cast<int>(RefCount()));
      break;
    }
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_CREATE, WM_CREATE, PM_NOREMOVE);
    Sleep(1);
  }
  ClearNeighbors(L"MsgrMgr::Shutdown()");
  heard_.clear();  // the next login hears presence anew
}

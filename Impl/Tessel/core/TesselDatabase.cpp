// The user's database at login. Its opening (the embedded engine's start, the file's checks, a
// first login's creation) takes tens to hundreds of milliseconds, which the user-interface thread
// spent frozen: it runs on an engine worker instead, the login window showing its progress and
// taking a cancel meanwhile, and the login goes on when the worker is done. Only one open runs at
// a time: no other code touches the database before the login it serves has it.
#include <chrono>
#include <exception>
#include <future>
#include <memory>

#include "Common/ConfigMgr.h"
#include "Common/LanguageTable.h"
#include "Common/LogHelper.h"
#include "Platform/user/MessageQueue.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/net/engine/SimpleTask.h"
#include "Tessel/net/engine/TaskImpl.h"

namespace {

typedef Netlib::TaskImpl<Netlib::SimpleTask, Tessel, Netlib::NullOwnerCanceled<Tessel>> OpenTask;

void Open(int userId, HWND core, const std::shared_ptr<std::promise<void>>& done) {
  bool opened = false;
  try {
    LocalDB::Instance().Startup(userId);
    opened = true;
  } catch (const std::exception& e) {
    // An unreadable database ends the login like a transport that cannot start.
    CLogHelper::Log(1, L"Tessel::InitClient()", L"%s", e.what());
  }
  // With the core's window gone (the client ends) nobody takes the database: it closes here.
  if (!PostMessageW(core, Tessel::kMsgDatabaseOpened, opened ? 1 : 0, 0) && opened) LocalDB::Instance().Shutdown();
  done->set_value();
}

}  // namespace

void Tessel::OpenDatabase() {
  loginProgress_.store(kProgressOpening);
  if (databaseOpening_) {
    // The open of an earlier login is still running: this login's follows it.
    databaseWanted_ = false;
    databaseNext_ = true;
    return;
  }
  databaseOpening_ = true;
  databaseWanted_ = true;
  const int userId = userId_;
  const HWND core = m_hWnd;
  auto done = std::make_shared<std::promise<void>>();
  databaseOpenDone_ = done->get_future().share();
  OpenTask* task = new OpenTask(this, [userId, core, done] { Open(userId, core, done); });
  task->Execute(0);
}

void Tessel::OnDatabaseOpened(bool opened) {
  if (!databaseOpening_) return;
  databaseOpening_ = false;
  if (!databaseWanted_) {
    LocalDB::Instance().Shutdown();
    if (databaseNext_) {
      databaseNext_ = false;
      OpenDatabase();
    }
    return;
  }
  databaseWanted_ = false;
  if (!opened || IsLoginCanceled()) {
    LocalDB::Instance().Shutdown();
    loginProgress_.store(0);
    SetState(kOffline, 5);
    return;
  }
  if (!LocalDB::Instance().SetAside().empty()) {
    FrameOpeners::Notify(GetFilledText(L"MSG_LOCALDB_SETASIDE", L"%FILE%", LocalDB::Instance().SetAside()), 0);
  }
  if (!InitClient()) {  // which closed the database again
    loginProgress_.store(0);
    SetState(kOffline, 5);
    return;
  }
  GetAppConfig()->SetString(L"config", L"defaultuser", account_.c_str());
  RememberPassword();
  GetAppConfig()->Save();
  loginProgress_.store(kProgressLoading);
  ClientReload();
}

void Tessel::CloseDatabase() {
  if (databaseOpening_) {
    databaseWanted_ = false;
    databaseNext_ = false;
    return;
  }
  LocalDB::Instance().Shutdown();
}

void Tessel::EndDatabaseOpen() {
  if (!databaseOpening_) return;
  databaseOpening_ = false;
  databaseNext_ = false;
  if (databaseOpenDone_.valid()) databaseOpenDone_.wait_for(std::chrono::seconds(30));
  LocalDB::Instance().Shutdown();
}

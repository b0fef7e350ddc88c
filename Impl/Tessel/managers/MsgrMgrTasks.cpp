// The entry points of the messenger's background tasks.
#include <algorithm>

#include "Common/ConfigMgr.h"
#include "Common/OleDate.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CTask_GetAvatar2.h"
#include "Tessel/managers/CTask_GetMessages.h"
#include "Tessel/managers/CTask_Reload.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"

namespace {

const int kHistoryDelaySeconds = 5;
const size_t kPruneAt = 64;

bool IsAlive(LONG id) {
  Netlib::TaskBase* task = Netlib::TaskEngine::Instance().FindTask(id);
  if (!task) return false;
  task->Release();
  return true;
}

}  // namespace

LONG MsgrMgr::Track(Netlib::TaskBase* task, int delaySeconds) {
  const LONG id = task->id;
  {
    CAutoLock lock(&tasksLock_);
    // Ids of finished tasks are let go now and then, so the list stays as short as the work.
    if (tasks_.size() >= kPruneAt) {
      tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](LONG known) { return !IsAlive(known); }),
                   tasks_.end());
    }
    tasks_.push_back(id);
  }
  task->Execute(delaySeconds);
  return id;
}

LONG MsgrMgr::LoadAvatar(int userId, int delaySeconds) {
  std::wstring url = GetAppConfig()->GetString(L"im", L"user_head");
  if (url.empty()) return 0;
  if (userId == Tessel::Instance()->GetUserId()) {
    CTools::ExpandUrl(url);
    url += L"&quality=1";
  } else {
    DB::tFriend row;
    row.friend_id = userId;
    CommonMgr::Instance()->funcDB_FindFriend(row, 0);
    CTools::ExpandUrl(url, userId, row.email.c_str());
    url += L"&size=60&type=1";
  }
  auto* task = new GetAvatar2Task(this);
  task->Init(userId, url);
  return Track(task, delaySeconds);
}

LONG MsgrMgr::StartGetMessages2(int msgType, int firstId, int secondId, __time64_t time, int limit, HWND owner) {
  auto* task = new GetMessages2Task();
  task->Init(owner, msgType, firstId, secondId, time, limit);
  return Track(task, kHistoryDelaySeconds);
}

LONG MsgrMgr::StartGetMessages(int msgType, int firstId, int secondId, __time64_t time, HWND owner) {
  auto* task = new GetMessagesTask();
  task->Init(owner, msgType, firstId, secondId, time);
  return Track(task, kHistoryDelaySeconds);
}

LONG MsgrMgr::StartReloadFriends(int delaySeconds) {
  auto* task = new ReloadFriendsTask();
  task->since = CTask_ReloadFriends::LastMessageDate();
  return Track(task, delaySeconds);
}

LONG MsgrMgr::StartReloadGroups(int delaySeconds) {
  auto* task = new ReloadGroupsTask();
  task->since = CTask_ReloadFriends::LastMessageDate();
  return Track(task, delaySeconds);
}

void MsgrMgr::CancelTasks() {
  std::vector<LONG> tasks;
  {
    CAutoLock lock(&tasksLock_);
    tasks.swap(tasks_);
  }
  // Cancelling a task that has already gone is harmless; a running one finishes its step.
  for (LONG id : tasks) Netlib::TaskEngine::Instance().CancelTask(id);
}

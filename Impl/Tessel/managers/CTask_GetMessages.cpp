#include "Tessel/managers/CTask_GetMessages.h"

#include <ctime>

#include <boost/make_shared.hpp>

#include "Common/OleDate.h"
#include "Platform/user/Window.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/tMessage.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/net/root/RootMessages.h"

void CTask_History::DoExecute() {
  if (!Netlib::TaskEngine::Instance().PostCompletion(record_, this)) Release();
}

void CTask_History::SetKeys(HWND owner, int msgType, int firstId, int secondId) {
  owner_ = owner;
  msgType_ = msgType;
  firstId_ = firstId;
  secondId_ = secondId;
}

template <class Request>
int CTask_History::Fetch(const Request& fields) {
  // Whatever fails on the way, the owner still learns that the task is over.
  try {
    // The reply travels to the interface thread, which may keep it after this task is gone.
    auto request = boost::make_shared<Request>(fields);
    if (firstId_ != 0) request->id1 = firstId_;
    if (secondId_ != 0) request->id2 = secondId_;
    if (msgType_ > 0) request->tp = msgType_;
    if (!RunRequest(*request)) return 0;
    const int count = static_cast<int>(request->messages.size());
    if (count > 0) Tessel::Instance()->PostDataToSelf(request);
    return count;
  } catch (...) {
    return 0;
  }
}

BOOL CTask_History::RunRequest(ROOT::RootData& request) { return Tessel::Instance()->RootExecute(request); }

void CTask_History::PostCompletion(int count) {
  if (!IsWindow(owner_)) return;
  auto done = boost::make_shared<UI::TaskCompleteT<UI::UiData>>();
  done->task_id = id;
  done->result = count;
  Tessel::Instance()->PostData(owner_, done);
}

void CTask_GetMessages2::Init(HWND owner, int msgType, int firstId, int secondId, __time64_t time, int limit) {
  SetKeys(owner, msgType, firstId, secondId);
  time_ = LocalTimeToOleDate(time != 0 ? time : static_cast<__time64_t>(std::time(nullptr)));
  limit_ = limit;
}

void CTask_GetMessages2::DoComplete() {
  ROOT::GetMessages2T<ROOT::RootData> request;
  request.time = time_;
  request.limit = limit_;
  PostCompletion(Fetch(request));
}

void CTask_GetMessages::Init(HWND owner, int msgType, int firstId, int secondId, __time64_t time) {
  SetKeys(owner, msgType, firstId, secondId);
  if (time == 0) {
    const int peer = firstId == Tessel::Instance()->GetUserId() ? secondId : firstId;
    if (peer > 0) {
      const DB::tMessage last = CommonMgr::Instance()->funcDB_GetLastMessage(peer);
      if (!last.context.empty()) time = last.msg_time;
    }
  }
  time_ = LocalTimeToOleDate(time);
}

void CTask_GetMessages::DoComplete() {
  ROOT::GetMessagesT<ROOT::RootData> request;
  request.since = time_;
  PostCompletion(Fetch(request));
}

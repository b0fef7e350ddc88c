#include "Tessel/core/RootRequestLater.h"

#include <deque>

#include "Platform/user/AtlWindow.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/net/engine/SimpleTask.h"
#include "Tessel/net/engine/TaskImpl.h"

namespace {

typedef Netlib::TaskImpl<Netlib::SimpleTask, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> RequestTask;

struct Pending {
  std::shared_ptr<ROOT::RootData> request;
  std::function<void(bool)> done;
};

// The asking thread's requests, one in flight at a time: each blocks an engine worker while it
// waits, and the workers also carry the replies.
std::deque<Pending>& Queue() {
  static std::deque<Pending> queue;
  return queue;
}

void StartFront();

// The asking thread's end: a window of its own that the worker posts the outcome to, gone once it
// has handed it on.
class AnswerWindow : public ATL::CWindowImpl<AnswerWindow> {
 public:
  DECLARE_WND_CLASS_EX(L"RootRequestAnswer", 0, COLOR_WINDOW + 1)
  static constexpr UINT kMsgDone = WM_USER + 0x2D1;

  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) override {
    if (mapId != 0 || message != kMsgDone) return FALSE;
    DestroyWindow();
    const Pending answered = Queue().front();
    // Done before the next starts: a request the answer makes waits its turn.
    if (answered.done) answered.done(wParam != 0);
    Queue().pop_front();
    if (!Queue().empty()) StartFront();
    result = 0;
    return TRUE;
  }
  void OnFinalMessage(HWND) override { delete this; }
};

void StartFront() {
  auto* answer = new AnswerWindow();
  RECT none{0, 0, 0, 0};
  HWND window = answer->Create(nullptr, none, nullptr, WS_POPUP, 0);
  if (!window) {
    delete answer;
    Queue().clear();
    return;
  }
  std::shared_ptr<ROOT::RootData> request = Queue().front().request;
  auto* task = new RequestTask(nullptr, [request, window] {
    const BOOL answered = Tessel::Instance()->RootExecute(*request);
    PostMessageW(window, AnswerWindow::kMsgDone, answered ? 1 : 0, 0);
  });
  task->Execute(0);
}

}  // namespace

namespace RootRequestLater {

void Execute(std::shared_ptr<ROOT::RootData> request, std::function<void(bool answered)> done) {
  Queue().push_back({std::move(request), std::move(done)});
  if (Queue().size() == 1) StartFront();
}

}  // namespace RootRequestLater

#include "Tessel/core/RootRequestLater.h"

#include "Platform/user/AtlWindow.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/net/engine/SimpleTask.h"
#include "Tessel/net/engine/TaskImpl.h"

namespace {

typedef Netlib::TaskImpl<Netlib::SimpleTask, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> RequestTask;

// The asking thread's end: a window of its own that the worker posts the outcome to, gone once
// it has handed it on.
class AnswerWindow : public ATL::CWindowImpl<AnswerWindow> {
 public:
  DECLARE_WND_CLASS_EX(L"RootRequestAnswer", 0, COLOR_WINDOW + 1)
  static constexpr UINT kMsgDone = WM_USER + 0x2D1;

  explicit AnswerWindow(std::function<void(bool)> done) : done_(std::move(done)) {}

  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) override {
    if (mapId != 0 || message != kMsgDone) return FALSE;
    if (done_) done_(wParam != 0);
    done_ = nullptr;
    DestroyWindow();
    result = 0;
    return TRUE;
  }
  void OnFinalMessage(HWND) override { delete this; }

 private:
  std::function<void(bool)> done_;
};

}  // namespace

namespace RootRequestLater {

void Execute(std::shared_ptr<ROOT::RootData> request, std::function<void(bool answered)> done) {
  auto* answer = new AnswerWindow(std::move(done));
  RECT none{0, 0, 0, 0};
  HWND window = answer->Create(nullptr, none, nullptr, WS_POPUP, 0);
  if (!window) {
    delete answer;
    return;
  }
  auto* task = new RequestTask(nullptr, [request, window] {
    const BOOL answered = Tessel::Instance()->RootExecute(*request);
    PostMessageW(window, AnswerWindow::kMsgDone, answered ? 1 : 0, 0);
  });
  task->Execute(0);
}

}  // namespace RootRequestLater

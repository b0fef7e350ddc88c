#include "Tessel/ui/meeting/CTask_ReloadPen.h"

#include <boost/make_shared.hpp>

#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/kivoshare_draw/PenInput.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/ui/meeting/NVSplashMini.h"

void CTask_ReloadPen::Init(HWND control, HWND progress) {
  control_ = control;
  progress_ = progress;
}

void CTask_ReloadPen::DoExecute() {
  if (!Netlib::TaskEngine::Instance().PostCompletion(record_, this)) Release();
}

void CTask_ReloadPen::DoComplete() {
  const auto status = static_cast<uint32_t>(CHCTPenImpl::ReloadLibrary());
  // Before the posts that wake the waiting loop, so that it finds the task done.
  done_->store(true);
  if (progress_ && IsWindow(progress_)) {
    PostMessageW(progress_, CNVSplashMini::kMsgStopped, static_cast<WPARAM>(static_cast<int32_t>(status)), 0);
  }
  if (control_ && IsWindow(control_)) {
    auto detected = boost::make_shared<UI::PenDetectedT<UI::UiData>>();
    detected->detected = Detected(status);
    detected->status = status;
    Tessel::Instance()->PostData(control_, detected);
  }
}

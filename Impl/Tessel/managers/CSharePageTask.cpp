#include "Tessel/managers/CSharePageTask.h"

#include <boost/make_shared.hpp>

#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiMeetEvents.h"

void CSharePageTask::ProgressCallback(double done, double total, void* task) {
  static_cast<CSharePageTask*>(task)->OnProgress(done, total);
}

int CSharePageTask::Percent(double done, double total) {
  return total > 0 ? static_cast<int>(done * 100 / total) : 0;
}

void CSharePageTask::SetCaller(HWND notify, int value1, int value2, int value3) {
  notify_ = notify;
  values_[0] = value1;
  values_[1] = value2;
  values_[2] = value3;
}

void CSharePageTask::PostStage(int stage, int percent) const {
  if (IsWindow(notify_)) PostMessageW(notify_, kMsgTaskProgress, static_cast<WPARAM>(stage), static_cast<LPARAM>(percent));
}

void CSharePageTask::PostResult(const std::wstring& path, const std::wstring& url, int code) const {
  auto event = boost::make_shared<UI::SharePageT<UI::UiData>>();
  event->value1 = values_[0];
  event->value2 = values_[1];
  event->value3 = values_[2];
  event->path = path;
  event->url = url;
  event->code = code;
  Tessel::Instance()->PostData(notify_, event);
}

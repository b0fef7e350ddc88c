#include "Tessel/core/MsgrTrafficEvents.h"

#include <utility>

#include "Tessel/core/events/UiEvents.h"

MsgrTrafficEvents::MsgrTrafficEvents(PostFunction post, StateFunction clientState)
    : post_(std::move(post)), clientState_(std::move(clientState)) {}

void MsgrTrafficEvents::Deliver(const boost::shared_ptr<SmartData::IData>& record) {
  if (post_) post_(record);
}

void MsgrTrafficEvents::ReportError(int error) {
  boost::shared_ptr<UI::MsgrNetErrorT<UI::UiData>> event(new UI::MsgrNetErrorT<UI::UiData>);
  event->error = error;
  Deliver(event);
}

void MsgrTrafficEvents::ReportTimeout(int id) {
  boost::shared_ptr<UI::MsgrTimeoutT<UI::UiData>> event(new UI::MsgrTimeoutT<UI::UiData>);
  event->task = id;
  Deliver(event);
}

bool MsgrTrafficEvents::IsOnline() { return clientState_ && clientState_() == 2; }

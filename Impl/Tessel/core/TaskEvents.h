// How a sending task tells its chat window how it goes, through the core: the message text it
// builds (UI::AppendMessageT to show it, UI::SendMessageT to send it) and its progress.
#pragma once

#include <boost/make_shared.hpp>

#include <string>

#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"

template <class Event>
void PostMessageText(HWND notify, int targetId, const std::wstring& messageId, const std::wstring& text) {
  auto event = boost::make_shared<Event>();
  event->target_id = targetId;
  event->msg_id = messageId;
  event->text = text;
  Tessel::Instance()->PostData(notify, event);
}

inline void PostTaskProgress(HWND notify, const std::wstring& messageId, int done, int total) {
  auto event = boost::make_shared<UI::TaskProgressT<UI::UiData>>();
  event->msg_id = messageId;
  event->done = done;
  event->total = total;
  Tessel::Instance()->PostData(notify, event);
}

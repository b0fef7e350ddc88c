#include "RecordingFrame.h"

#include "Platform/kernel/Threads.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrMessages.h"

namespace CoreTest {

RecordingFrame::RecordingFrame(bool registered) : registered_(registered) { Create(nullptr, RECT{0, 0, 10, 10}); }

RecordingFrame::~RecordingFrame() {
  if (IsWindow()) DestroyWindow();
}

std::vector<Delivery> RecordingFrame::Of(UINT type) const {
  std::vector<Delivery> found;
  for (const Delivery& d : deliveries) {
    if (d.type == type) found.push_back(d);
  }
  return found;
}

BOOL RecordingFrame::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD) {
  if (message == WM_CREATE && registered_) Tessel::Instance()->RegisterFrame(window);
  if (message == WM_DESTROY && registered_) Tessel::Instance()->UnregisterFrame(window);
  const bool event = (message >= 7001 && message <= 7302) || (message >= 8601 && message <= 8726);
  if (!event || !wParam) return FALSE;
  Record(message, reinterpret_cast<const SmartData::IData*>(wParam));
  if (onEvent) onEvent(message);
  if (auto* answer = reinterpret_cast<int*>(lParam)) *answer = claims.count(message) ? 1 : 0;
  result = 0;
  return TRUE;
}

void RecordingFrame::Record(UINT message, const void* raw) {
  const auto* data = static_cast<const SmartData::IData*>(raw);
  Delivery d;
  d.type = message;
  d.thread = GetCurrentThreadId();
  if (const auto* e = dynamic_cast<const UI::FriendInfoChangedT<UI::UiData>*>(data)) d.value = e->friend_id;
  if (const auto* e = dynamic_cast<const UI::ClientStateChangedT<UI::UiData>*>(data)) {
    d.value = e->state;
    d.reason = e->code;
  }
  if (const auto* e = dynamic_cast<const UI::ReloadCompleteT<UI::UiData>*>(data)) d.value = e->ok ? 1 : 0;
  if (const auto* e = dynamic_cast<const MSGR::SendAckT<MSGR::MsgrData>*>(data)) {
    d.value = static_cast<int>(MSGR::HeaderOf(*e).sequence);
  }
  if (const auto* e = dynamic_cast<const UI::NotifyMessageT<UI::UiData>*>(data)) {
    d.value = e->user_id;
    d.command = e->text;
  }
  if (const auto* e = dynamic_cast<const UI::UrlCommandT<UI::UiData>*>(data)) {
    d.command = e->command;
    for (const auto& p : e->params) d.params.emplace_back(p.name, p.value);
  }
  deliveries.push_back(d);
}

}  // namespace CoreTest

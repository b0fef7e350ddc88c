// The frame registry: the top-level windows that take part in event delivery, found by kind and
// keys, closed one by one or all at once.
#include <boost/make_shared.hpp>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"

void Tessel::RegisterFrame(HWND frame) { frames_.insert(frame); }

void Tessel::UnregisterFrame(HWND frame) { frames_.erase(frame); }

HWND Tessel::QueryFrame(int kind, int key1, int key2, const wchar_t* text) {
  UI::QueryFrameT<UI::UiData> query;
  query.kind = kind;
  query.key = key1;
  query.key2 = key2;
  query.text_key = text ? text : L"";
  int answer = 0;
  return reinterpret_cast<HWND>(PerformData(m_hWnd, &query, &answer));
}

LRESULT Tessel::CloseFrame(HWND frame) {
  if (frame && ::IsWindow(frame)) {
    PostData(frame, boost::make_shared<UI::CloseFrameT<UI::UiData>>());
    return 1;
  }
  // Every frame destroys itself on the close and leaves it unclaimed, so it reaches them all.
  UI::CloseFrameT<UI::UiData> close;
  return PerformDataToSelf(&close);
}

BOOL Tessel::IsServiceActive() {
  // The call window, the meeting window and frames of kind 4: one such service at a time.
  for (int kind : {FrameKind::kCall, FrameKind::kMeeting, 4}) {
    if (QueryFrame(kind, 0, 0, nullptr)) return TRUE;
  }
  return FALSE;
}

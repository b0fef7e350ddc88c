// What the meeting's side windows (the vote, its answer, the invitation) share: the meeting they
// work for, reached through its open meeting window each time they act, so that a side window
// outliving its meeting acts on nothing; their frame keys (the window's own key, then the
// meeting); and the opener the meeting window calls.
#pragma once

#include "Tessel/meeting/MeetClient.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

// The client of the open meeting window of that meeting; null when none is open.
MEET::CMeetClient* MeetClientOf(int meetingId);

template <class T, class Policy>
class CMeetSideView : public htmlayout::CHTMLView<T> {
 public:
  typedef htmlayout::CHTMLFrameT<T, Policy> Frame;

  // The open frame of the kind that answers the key, else a new one shown with `show`; null
  // without a client, or when the view refuses.
  static HWND ShowFrame(HWND owner, int key, MEET::CMeetClient* client, const wchar_t* panel, int show) {
    if (!client) return nullptr;
    return Frame::OpenFrame(owner, key, static_cast<int>(client->GetConnectInfo().meetId), panel, show);
  }

  // Refused while the meeting has no window.
  BOOL Init(int key, int meetingId, const wchar_t*) {
    if (!MeetClientOf(meetingId)) return FALSE;
    key_ = key;
    meetingId_ = meetingId;
    return TRUE;
  }
  int GetFrameKey1() const override { return key_; }
  int GetFrameKey2() const override { return meetingId_; }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  int MeetingId() const { return meetingId_; }
  // Null once the meeting's window has gone.
  MEET::CMeetClient* Client() const { return MeetClientOf(meetingId_); }

 protected:
  HWND FrameWindow() const { return this->m_hWnd ? ::GetParent(this->m_hWnd) : nullptr; }
  void CloseFrame() const {
    if (HWND frame = FrameWindow()) Tessel::Instance()->CloseFrame(frame);
  }

 private:
  int key_ = 0;
  int meetingId_ = 0;
};

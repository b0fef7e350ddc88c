// The meeting window (frame kind 1004): at most one is open, for the meeting it was opened for.
// It is the meeting's client too, so it holds the meeting's connection record.
#pragma once

#include "Tessel/core/FrameKinds.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CMeetView : public htmlayout::CHTMLView<CMeetView>, public MEET::CMeetClient {
 public:
  static constexpr int kFrameKind = FrameKind::kMeeting;

  // A meeting whose information cannot be loaded gets no window.
  BOOL Init(int meetingId, int, const wchar_t*) {
    meetingId_ = meetingId;
    return LoadMeetInfo(meetingId) ? TRUE : FALSE;
  }
  int GetFrameKey1() const override { return meetingId_; }

  // Asks the meeting manager for the meeting's connection record and hands it to the client;
  // false (the client left as it was) when the meeting cannot be joined.
  bool LoadMeetInfo(int meetingId);

 private:
  int meetingId_ = 0;
};

typedef htmlayout::CHTMLFrameT<CMeetView, CMeetFramePolicy> CMeetFrame;

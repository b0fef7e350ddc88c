// The meeting code's view of the logged-in user in the gallery's meeting windows: member 42
// ("Lin Wu"), with the core doing the rest.
#pragma once

#include "Platform/user/UserTypes.h"

namespace Gallery {

const int kMeetingSelf = 42;

// Installs the meeting code's hooks once; later calls do nothing.
void ActAsMember42();
// The gallery runs no core window to ask for frames: from now on `frame` answers for the meeting
// while it exists (the side windows reach their meeting through it).
void AnswerForMeeting(int meetingId, HWND frame);

}  // namespace Gallery

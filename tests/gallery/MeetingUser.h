// The meeting code's view of the logged-in user in the gallery's meeting windows: member 42
// ("Lin Wu"), with the core doing the rest.
#pragma once

namespace Gallery {

const int kMeetingSelf = 42;

// Installs the meeting code's hooks once; later calls do nothing.
void ActAsMember42();

}  // namespace Gallery

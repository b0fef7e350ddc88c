// The windows that follow the client's state: the login window while nobody is logged in and
// while a login or a log-off runs; once online, the web windows of the last session closed, the
// configured pop-up page and the main window. They react to ClientStateChanged after the core.
#pragma once

namespace ClientFrames {

// Adds the reaction to the core's event registry; once per process.
void Register();

}  // namespace ClientFrames

// How Linux asks a program to end (a desktop session's log-out, kill, a service manager, Ctrl-C)
// becomes a window message of the program's own, handled by its message loop like any other.
#pragma once

#include "Platform/user/UserTypes.h"

namespace Platform {

// First thing in main: SIGTERM, SIGINT and SIGHUP are blocked in this thread and so in every
// thread started later, and a thread of ours takes them. A library loaded with the program may
// have started a thread of its own before main, which does not block them: the signal may land
// there, so the handler (installed here, in place of any a library set) only writes the signal to
// a pipe that the thread of ours reads; nothing else runs inside the handler.
void BlockTerminationSignals();

// The first of these signals posts `message` with `wParam` to `window`; one that came while no
// window was set is posted when one is. Any further signal ends the process at once with exit
// code 1. A null window stops the posting (the program is ending anyway).
void PostOnTerminationSignal(HWND window, UINT message, WPARAM wParam);

}  // namespace Platform

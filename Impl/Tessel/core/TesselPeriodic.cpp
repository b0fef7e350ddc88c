// The core's periodic work on its three timers.
#include "Tessel/core/Tessel.h"

// Keep-alive, automatic away and the clean-up of the duplicate filter come with the messenger
// traffic; until then the timers only tick.
void Tessel::OnTimer(UINT_PTR) {}

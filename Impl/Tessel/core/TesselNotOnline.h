// The cancel policy of the core's own tasks: they stop by themselves once the client is no longer
// online (client state 2).
#pragma once

struct TesselNotOnline {
  template <class Owner>
  static bool IsCancelled(bool flag, Owner* owner) {
    return flag || !owner || owner->GetClientState() != 2;
  }
};

// The media link of one call: a NAT-traversal client joined to the call's session, carrying the
// media packets between the two clients. Its callbacks run on the network engine's threads.
#pragma once

#include "Tessel/net/stun/StunClient.h"

namespace MSGR {

class P2PClient {
 public:
  // direction: 1 this user invited (the traversal role of the caller), 2 this user was invited.
  P2PClient(int ownId, int peerId, int direction, STUN::StateCallback onState, STUN::DataCallback onData);
  virtual ~P2PClient();
  P2PClient(const P2PClient&) = delete;
  P2PClient& operator=(const P2PClient&) = delete;

  STUN::StunClient& Stun() { return stun_; }
  int PeerId() const { return peerId_; }

 private:
  void OnSent(int index, int error);

  int ownId_;
  int peerId_;
  STUN::StunClient stun_;
};

}  // namespace MSGR

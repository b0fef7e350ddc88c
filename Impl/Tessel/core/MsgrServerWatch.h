// Tells when the messenger server has most likely started again and forgotten where this client
// is: it answers again after a silence no keep-alive round explains, or the sequences of its own
// datagrams start over. The server learns a user's address only from the user's presence, so the
// core then announces it once more. Pure bookkeeping on the caller's clock, user-interface thread.
#pragma once

#include <cstdint>

class MsgrServerWatch {
 public:
  // A keep-alive goes every 15 s and is answered at once: a longer silence means one went
  // unanswered.
  static constexpr uint64_t kSilenceMs = 25000;
  // The server's sequences may arrive a little out of order; a fall by more is a new count.
  static constexpr uint32_t kReorderWindow = 256;

  // Going online: the server has just answered.
  void Reset(uint64_t nowMs);
  // A datagram from the server, its header's kind and sequence: true when the server seems to
  // have started over.
  bool Heard(uint64_t nowMs, uint16_t kind, uint32_t sequence);

 private:
  uint64_t lastHeardMs_ = 0;
  uint32_t highest_ = 0;  // of the server's own acknowledged datagrams
};

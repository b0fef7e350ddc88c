#include "Tessel/meeting/AudioSender.h"

#include <atomic>

namespace {

std::atomic<int> g_senders{0};

}  // namespace

namespace MEET {

void AttachAudioSender() { ++g_senders; }

void DetachAudioSender() {
  // A Detach without its Attach must not hide the next sender.
  int now = g_senders.load();
  while (now > 0 && !g_senders.compare_exchange_weak(now, now - 1)) {
  }
}

}  // namespace MEET

bool IsAudioSenderAttached() { return g_senders.load() > 0; }

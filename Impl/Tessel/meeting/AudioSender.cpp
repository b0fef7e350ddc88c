#include "Tessel/meeting/AudioSender.h"

int CAudioSender::NextSequence() {
  if (sequence_.load() > 65534) sequence_.store(0);
  return ++sequence_;
}

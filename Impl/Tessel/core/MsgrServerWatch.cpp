#include "Tessel/core/MsgrServerWatch.h"

#include "Tessel/net/msgr/MsgrHeader.h"

void MsgrServerWatch::Reset(uint64_t nowMs) {
  lastHeardMs_ = nowMs;
  highest_ = 0;
}

bool MsgrServerWatch::Heard(uint64_t nowMs, uint16_t kind, uint32_t sequence) {
  const bool silent = lastHeardMs_ != 0 && nowMs - lastHeardMs_ > kSilenceMs;
  lastHeardMs_ = nowMs;
  if (kind != MSGR::kMsgrAcked) return silent;
  const bool countedAgain = highest_ > kReorderWindow && sequence + kReorderWindow < highest_;
  if (countedAgain || sequence > highest_) highest_ = sequence;
  return silent || countedAgain;
}

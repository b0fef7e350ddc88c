// The core's periodic work on its three timers: the keep-alive, the clean-up of the duplicate
// filter (and the counts of log lines held back) and the automatic away after idle time.
#include "Common/ThrottledLog.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/LastInput.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/msgr/MsgrMessages.h"

namespace {

enum : UINT_PTR { kTimerKeep = 10001, kTimerPrune = 10002, kTimerAway = 10003 };
// Timer 10002 ticks every 30 seconds; the filter is pruned every 7.5 minutes.
const DWORD kPruneEveryTicks = 15;
enum { kStatusOnline = 0, kStatusAway = 2 };

}  // namespace

void Tessel::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTimerKeep:
      if (keepSequence_ == 0) SendKeep();
      break;
    case kTimerPrune:
      if (pruneTicks_++ % kPruneEveryTicks == 0) PruneRepeatedMessages();
      CThrottledLog::FlushAll();
      break;
    case kTimerAway:
      CheckAutoAway();
      break;
  }
}

void Tessel::SendKeep() {
  if (state_.load() != kOnline) return;
  MSGR::KeepT<MSGR::MsgrData> keep;
  FillMsgrHeader(MSGR::kMsgrReliable, userId_, GetMsgrServerId(), &keep);
  // 0 when the send failed: nothing is outstanding and the next tick tries again.
  keepSequence_ = SendData(GetMsgrServer(), &keep);
}

void Tessel::CheckAutoAway() {
  if (state_.load() != kOnline || autoAwaySeconds_ <= 0) return;
  LASTINPUTINFO input{sizeof(LASTINPUTINFO), 0};
  if (!GetLastInputInfo(&input)) return;
  const DWORD idleMs = GetTickCount() - input.dwTime;
  if (idleMs > static_cast<DWORD>(autoAwaySeconds_) * 1000) {
    // Busy, or away by the user's own choice, stays as it is.
    if (ownStatus_ != kStatusOnline) return;
    AnnounceStatus(kStatusAway);
    autoAway_ = true;
    return;
  }
  if (!autoAway_ || ownStatus_ != kStatusAway) return;
  AnnounceStatus(kStatusOnline);
  autoAway_ = false;
}

void Tessel::AnnounceStatus(int status) {
  ownStatus_ = status;
  SendOnline(0);
  UI::PersonInfoChangedT<UI::UiData> changed;
  PerformDataToSelf(&changed);
}

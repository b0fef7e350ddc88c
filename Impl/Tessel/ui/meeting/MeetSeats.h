// Who speaks in a meeting, read off the meeting client's state: position 0 is the chairman's,
// position k (k >= 1) the k-th entry of the microphone queue, of which the first as many as the
// microphone count hold a microphone and the rest wait for one. User-interface thread.
#pragma once

#include "Tessel/meeting/MeetClient.h"

namespace MeetSeats {

// A member's microphone state, as the member list's rows show it.
enum MicState { kNoMic = 0, kWaiting = 1, kHoldsMic = 2, kChairman = 3 };

// The member at the position; 0 for none (no chairman, a queue that short, a negative position).
int MemberAt(const MEET::CMeetClient& client, int position);
// The chairman, if any, and every entry of the microphone queue.
int SpeakerCount(const MEET::CMeetClient& client);
// 0 the chairman, k for the k-th queue entry, -1 for anybody else.
int PositionOf(const MEET::CMeetClient& client, int userId);
MicState MicStateOf(const MEET::CMeetClient& client, int userId);
bool IsChairman(const MEET::CMeetClient& client, int userId);

}  // namespace MeetSeats

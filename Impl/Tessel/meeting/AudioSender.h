// Whether a meeting or a call is sending captured audio right now. Each audio sender attaches
// while it sends; the core then ignores lost keep-alives, whose time-outs a busy uplink causes.
#pragma once

namespace MEET {

// Any thread. Attach and Detach come in pairs, one pair per running sender.
void AttachAudioSender();
void DetachAudioSender();

}  // namespace MEET

bool IsAudioSenderAttached();

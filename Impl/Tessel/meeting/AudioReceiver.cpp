#include "Tessel/meeting/AudioReceiver.h"

#include "Common/LogHelper.h"
#include "Common/TimeDump.h"
#include "Platform/kernel/Clock.h"
#include "Platform/media/AudioEngine.h"

namespace {

const int kChannelVolume = 200;
const DWORD kSilenceMs = 3001;
const int kTraceEvery = 500;

}  // namespace

void CAudioReceiver::EnableAudio(bool on) {
  CFuncTimeout timer(L"CAudioReceiver::EnableAudio()");
  if (channel_.load() < 0) {
    const int channel = AudioEngine_Play(sourceId_);
    if (channel >= 0) {
      channel_.store(channel);
      AudioEngine_SetVolume(channel, kChannelVolume);
      lastPacket_.store(GetTickCount());
    }
  }
  enabled_.store(on ? 1 : 0);
  if (on) {
    AudioEngine_Play(sourceId_);
  } else {
    AudioEngine_Pause(channel_.load());
  }
}

void CAudioReceiver::OnAudioDataRecved(const char* data, int len) {
  const int channel = channel_.load();
  if (!data || len < 1 || !enabled_.load() || channel < 0) return;
  lastPacket_.store(GetTickCount());
  AudioEngine_OnAudioIn(channel, data, len);
  if (++packets_ % kTraceEvery == 0) {
    DebugPrintf(L" CAudioRceiver::OnAudioDataRecved() - Recv Audio Packet - nIndex:%d  LEN: %d SEQ: %d\r\n", channel,
                len, packets_);
  }
}

void CAudioReceiver::Stop() { AudioEngine_Stop(channel_.load()); }

int CAudioReceiver::CheckAlive() {
  const DWORD now = GetTickCount();
  if (!enabled_.load() || now - lastPacket_.load() < kSilenceMs) return 1;
  lastPacket_.store(now);
  return 0;
}

// What a call plays and shows, for the two-client tests: the client's microphone and camera are
// generated ones (a tone of the client's own frequency, the moving test picture), its speaker a
// sink that keeps what was played; the call window's tiles are read back as pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/media/ToneSpectrum.h"
#include "Tessel/ui/chat/P2PView.h"

namespace CallTest {

class PlayedSound : public MediaTest::PlayedChannel {
 public:
  // The strongest frequency (100 Hz to 3 kHz, in 5 Hz steps) of the last `ms` played; 0 when
  // less than that was played.
  double DominantHz(unsigned ms);
};

// Installs the generated devices and the sink in place of the machine's; RemoveMedia puts the
// machine's back.
std::shared_ptr<PlayedSound> InstallMedia(double toneHz);
void RemoveMedia();

// The peer's open call window's view; null without one.
CChat_P2PView* CallView(int peer);

// The generated picture a tile shows: its frame number and how far it is, on average per colour
// byte, from the picture of that number as the camera made it; number -1 without one.
struct ShownPicture {
  int64_t number = -1;
  double meanError = 0;
};
ShownPicture Shown(const NVUserCtrl& tile);

// The length in seconds of the ended call a chat window's line tells ("Video call ended after
// 00:00:03."), -1 when no line tells of one of that kind.
int EndedCallLength(const std::vector<std::wstring>& lines, int type);

}  // namespace CallTest

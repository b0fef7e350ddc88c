// Media files made by Debian's ffmpeg for the player's tests, once for all the test processes
// of the build, in its test folder: 64 x 48 pictures whose grey level tells the second they
// belong to (ClipGrey), or 320 x 180 colour bars for pictures of the player, H.264 in MP4 with
// the index in front, and optionally a 440 Hz tone (AAC, 44.1 kHz).
#pragma once

#include <string>

namespace TestEnv {

struct ClipKind {
  int seconds = 10;
  int picturesPerSecond = 10;
  bool tone = true;
  bool bars = false;
};

// The clip's path, made at the first call for that kind; empty when ffmpeg failed.
std::string MediaClip(const ClipKind& kind = ClipKind());
// The red, green and blue level (all the same) of the clip's pictures in second `second`.
int ClipGrey(int second);

}  // namespace TestEnv

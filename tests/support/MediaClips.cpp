#include "support/MediaClips.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "support/TestSupport.h"

namespace TestEnv {
namespace {

// The luma of a second: far enough apart to tell neighbouring seconds after lossy coding.
int ClipLuma(int second) { return 16 + (10 * second) % 220; }

}  // namespace

int ClipGrey(int second) { return ((ClipLuma(second) - 16) * 255 + 109) / 219; }

std::string MediaClip(const ClipKind& kind) {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  // Shared by the test processes of the build: each clip is made once, whole or not at all.
  const std::string folder = TestBinDir() + "/media-clips";
  const std::string path = folder + "/clip-" + std::to_string(kind.seconds) + "s-" +
                           std::to_string(kind.picturesPerSecond) + (kind.tone ? "-tone" : "") + (kind.bars ? "-bars" : "") + ".mp4";
  if (FileExists(path)) return path;
  const std::string made = path + "." + std::to_string(getpid()) + ".part";
  WriteFile(made, "");
  const std::string seconds = std::to_string(kind.seconds);
  const std::string rate = std::to_string(kind.picturesPerSecond);
  const std::string picture =
      kind.bars ? "smptehdbars=s=320x180:r=" + rate + ":d=" + seconds
                : "color=c=black:s=64x48:r=" + rate + ":d=" + seconds +
                      ",format=yuv420p,geq=lum='16+mod(10*floor(T)\\,220)':cb=128:cr=128";
  std::vector<std::string> args = {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", picture};
  if (kind.tone) {
    args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + seconds,
                             "-c:a", "aac", "-shortest"});
  }
  // A key picture every second keeps seeking cheap.
  args.insert(args.end(),
              {"-c:v", "libx264", "-preset", "ultrafast", "-g", rate, "-movflags", "+faststart", "-f", "mp4", made});
  if (Run(args).exitCode != 0 || std::rename(made.c_str(), path.c_str()) != 0) {
    std::remove(made.c_str());
    return std::string();
  }
  return path;
}

}  // namespace TestEnv

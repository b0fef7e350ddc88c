// The picture a playback window shows: the last decoded frame as a bottom-up DIB with 4-byte
// rows, white 320 x 240 at 24 bits until the first frame. Set on the decode thread, painted on
// the window's; its lock keeps the two apart.
#pragma once

#include <memory>
#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/Sync.h"

class CDibFrame {
 public:
  CDibFrame();
  ~CDibFrame();
  CDibFrame(const CDibFrame&) = delete;
  CDibFrame& operator=(const CDibFrame&) = delete;

  // A new, white picture when the size or depth changes; nothing otherwise.
  void ResetBmpInfo(int width, int height, int bpp);
  // Takes a decoded frame of width x height at bpp bits (rows packed, bottom-up), from the pixel
  // at (x, y) on; a frame that holds fewer bytes than its rows need, or of another depth than 24
  // bits, is refused, and the picture stays as it was. True when pixels were taken.
  bool SetFrame(const unsigned char* pixels, int length, int x, int y, int width, int height, int bpp);
  // Draws the picture fitted into the client rectangle, never enlarged, centred, the rest in the
  // window colour.
  void DoPaint(HDC dc, const RECT& client);

  int Width();
  int Height();

 private:
  BITMAPINFO info_{};
  std::shared_ptr<std::vector<unsigned char>> pixels_;
  CRITICAL_SECTION lock_;
};

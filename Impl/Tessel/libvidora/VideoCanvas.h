// The picture a frame is composed on when a camera is active: a bitmap of the output size at the
// screen's depth, black at first, onto which pictures are pasted and which is read back as rows.
#pragma once

#include <cstdint>

struct FIBITMAP;

class VideoCanvas {
 public:
  VideoCanvas(int width, int height, int bitsPerPixel);
  ~VideoCanvas();
  VideoCanvas(const VideoCanvas&) = delete;
  VideoCanvas& operator=(const VideoCanvas&) = delete;

  bool Valid() const { return bitmap_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pastes a bottom-up picture (rows of `pitch` bytes) at (left, top), scaled to the target size
  // when it differs from the picture's.
  void PasteFrame(const uint8_t* bits, int bitsPerPixel, int pitch, int width, int height, int left, int top,
                  int targetWidth, int targetHeight);
  // Writes the canvas as bottom-up rows of `pitch` bytes at its depth.
  void WriteTo(uint8_t* bits, int pitch) const;

 private:
  FIBITMAP* bitmap_;
  int width_;
  int height_;
  int bitsPerPixel_;
};

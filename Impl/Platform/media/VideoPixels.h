// Conversion between the callers' 24-bit bottom-up pictures and the codec's YUV 4:2:0, shared by
// the encoder and the decoder.
#pragma once

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace Platform {

// The codec library tells of every stream it opens on standard error; only its errors matter.
void QuietCodecLog();

class PictureConverter {
 public:
  PictureConverter() = default;
  ~PictureConverter();
  PictureConverter(const PictureConverter&) = delete;
  PictureConverter& operator=(const PictureConverter&) = delete;

  // Bottom-up BGR rows of width x height into the frame (already allocated at that size).
  bool ToYuv(const unsigned char* pixels, int width, int height, AVFrame* frame);
  // The frame into bottom-up BGR rows at out (frame width x height x 3 bytes).
  bool FromYuv(const AVFrame* frame, unsigned char* out);

 private:
  SwsContext* toYuv_ = nullptr;
  SwsContext* fromYuv_ = nullptr;
};

}  // namespace Platform

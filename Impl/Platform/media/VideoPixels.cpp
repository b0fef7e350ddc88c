#include "Platform/media/VideoPixels.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace Platform {

void QuietCodecLog() {
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
}

PictureConverter::~PictureConverter() {
  sws_freeContext(toYuv_);
  sws_freeContext(fromYuv_);
}

bool PictureConverter::ToYuv(const unsigned char* pixels, int width, int height, AVFrame* frame) {
  toYuv_ = sws_getCachedContext(toYuv_, width, height, AV_PIX_FMT_BGR24, frame->width, frame->height,
                                static_cast<AVPixelFormat>(frame->format), SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!toYuv_) return false;
  // The last row in memory is the top of the picture: walk the rows backwards.
  const int stride = width * 3;
  const uint8_t* top[1] = {pixels + static_cast<size_t>(height - 1) * stride};
  const int strides[1] = {-stride};
  return sws_scale(toYuv_, top, strides, 0, height, frame->data, frame->linesize) == frame->height;
}

bool PictureConverter::FromYuv(const AVFrame* frame, unsigned char* out) {
  fromYuv_ = sws_getCachedContext(fromYuv_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                  frame->width, frame->height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr,
                                  nullptr);
  if (!fromYuv_) return false;
  const int stride = frame->width * 3;
  uint8_t* top[1] = {out + static_cast<size_t>(frame->height - 1) * stride};
  const int strides[1] = {-stride};
  return sws_scale(fromYuv_, frame->data, frame->linesize, 0, frame->height, top, strides) == frame->height;
}

}  // namespace Platform

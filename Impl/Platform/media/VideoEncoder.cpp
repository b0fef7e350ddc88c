#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include "Platform/media/VideoCodec.h"
#include "Platform/media/VideoPixels.h"

namespace {

// Seconds between key frames: a member who joins, or loses a frame, waits at most this long.
const int kKeyFrameSeconds = 4;

}  // namespace

struct CEncoder::State {
  ~State() {
    av_packet_free(&packet);
    av_frame_free(&picture);
    avcodec_free_context(&context);
  }

  AVCodecContext* context = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;
  Platform::PictureConverter converter;
  int64_t nextPts = 0;
};

CEncoder::CEncoder() = default;
CEncoder::~CEncoder() = default;

int CEncoder::Open(int codecType, int width, int height, int rate) {
  Platform::QuietCodecLog();
  Close();
  if (codecType != kCodecH264 || width <= 0 || height <= 0 || width % 2 || height % 2 || rate <= 0) return 0;
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  if (!codec) return 0;
  auto state = std::make_unique<State>();
  state->context = avcodec_alloc_context3(codec);
  state->picture = av_frame_alloc();
  state->packet = av_packet_alloc();
  if (!state->context || !state->picture || !state->packet) return 0;
  AVCodecContext* c = state->context;
  c->width = width;
  c->height = height;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = AVRational{1, rate};
  c->framerate = AVRational{rate, 1};
  c->gop_size = rate * kKeyFrameSeconds;
  // A frame must leave as soon as it is taken: no reordering, no look-ahead.
  c->max_b_frames = 0;
  av_opt_set(c->priv_data, "preset", "veryfast", 0);
  av_opt_set(c->priv_data, "tune", "zerolatency", 0);
  if (avcodec_open2(c, codec, nullptr) < 0) return 0;
  AVFrame* f = state->picture;
  f->format = c->pix_fmt;
  f->width = width;
  f->height = height;
  if (av_frame_get_buffer(f, 0) < 0) return 0;
  state_ = std::move(state);
  return 1;
}

int CEncoder::IsOpen() { return state_ != nullptr; }

int CEncoder::Encode(unsigned char* frame, int len, unsigned char* out, int& outLen, int& keyFrame) {
  const int capacity = outLen;
  outLen = 0;
  if (!state_ || !frame || !out) return 0;
  AVCodecContext* c = state_->context;
  if (len < c->width * c->height * 3) return 0;
  if (av_frame_make_writable(state_->picture) < 0) return 0;
  if (!state_->converter.ToYuv(frame, c->width, c->height, state_->picture)) return 0;
  state_->picture->pts = state_->nextPts++;
  if (avcodec_send_frame(c, state_->picture) < 0) return 0;
  AVPacket* p = state_->packet;
  if (avcodec_receive_packet(c, p) < 0) return 0;
  const int size = p->size;
  const bool key = (p->flags & AV_PKT_FLAG_KEY) != 0;
  const bool fits = size <= capacity;
  if (fits) std::memcpy(out, p->data, size);
  av_packet_unref(p);
  if (!fits) return 0;
  keyFrame = key ? 1 : 0;
  outLen = size;
  return size;
}

void CEncoder::Close() { state_.reset(); }

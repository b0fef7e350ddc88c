#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "Platform/media/VideoCodec.h"
#include "Platform/media/VideoPixels.h"

namespace {

const int kPictureHeader = 8;

void PutU32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

struct CDecoder::State {
  ~State() {
    av_packet_free(&packet);
    av_frame_free(&picture);
    avcodec_free_context(&context);
  }

  AVCodecContext* context = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;
  Platform::PictureConverter converter;
};

CDecoder::CDecoder() = default;
CDecoder::~CDecoder() = default;

int CDecoder::Open(int codecType, int width, int height) {
  Platform::QuietCodecLog();
  Close();
  if (codecType != CEncoder::kCodecH264 || width <= 0 || height <= 0) return 0;
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  if (!codec) return 0;
  auto state = std::make_unique<State>();
  state->context = avcodec_alloc_context3(codec);
  state->picture = av_frame_alloc();
  state->packet = av_packet_alloc();
  if (!state->context || !state->picture || !state->packet) return 0;
  AVCodecContext* c = state->context;
  c->width = width;
  c->height = height;
  // Every frame is shown as soon as it arrives: no frame threads holding pictures back.
  c->flags |= AV_CODEC_FLAG_LOW_DELAY;
  c->thread_count = 1;
  if (avcodec_open2(c, codec, nullptr) < 0) return 0;
  state_ = std::move(state);
  return 1;
}

int CDecoder::IsOpen() { return state_ != nullptr; }

int CDecoder::Decode(unsigned char* data, int len, unsigned char* out, int& outLen) {
  const int capacity = outLen;
  outLen = 0;
  if (!state_ || !data || len <= 0 || !out) return 0;
  AVPacket* p = state_->packet;
  p->data = data;
  p->size = len;
  const int sent = avcodec_send_packet(state_->context, p);
  p->data = nullptr;
  p->size = 0;
  if (sent < 0) return 0;
  AVFrame* f = state_->picture;
  if (avcodec_receive_frame(state_->context, f) < 0) return 0;
  const int64_t size = kPictureHeader + static_cast<int64_t>(f->width) * f->height * 3;
  const bool fits = size <= capacity && state_->converter.FromYuv(f, out + kPictureHeader);
  if (fits) {
    PutU32(out, static_cast<uint32_t>(f->width));
    PutU32(out + 4, static_cast<uint32_t>(f->height));
  }
  av_frame_unref(f);
  if (!fits) return 0;
  outLen = static_cast<int>(size);
  return outLen;
}

void CDecoder::Close() { state_.reset(); }

#include "Platform/mp4file/Mp4Muxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace Platform {

struct Mp4Muxer::State {
  Mp4Format format;
  AVFormatContext* output = nullptr;
  bool headerWritten = false;
  AVCodecContext* video = nullptr;
  AVStream* videoStream = nullptr;
  AVFrame* picture = nullptr;
  SwsContext* scaler = nullptr;
  int scalerInput = AV_PIX_FMT_NONE;
  int64_t frames = 0;
  AVCodecContext* sound = nullptr;
  AVStream* soundStream = nullptr;
  SwrContext* resampler = nullptr;
  AVAudioFifo* fifo = nullptr;
  AVFrame* samples = nullptr;
  int64_t soundSamples = 0;
  AVPacket* packet = nullptr;

  ~State() {
    if (output && !(output->oformat->flags & AVFMT_NOFILE)) avio_closep(&output->pb);
    avformat_free_context(output);
    avcodec_free_context(&video);
    av_frame_free(&picture);
    sws_freeContext(scaler);
    avcodec_free_context(&sound);
    swr_free(&resampler);
    if (fifo) av_audio_fifo_free(fifo);
    av_frame_free(&samples);
    av_packet_free(&packet);
  }
};

namespace {

// Writes every packet the encoder has ready; a null frame drains it.
void Encode(Mp4Muxer::State& s, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  if (avcodec_send_frame(codec, frame) < 0) return;
  while (avcodec_receive_packet(codec, s.packet) == 0) {
    av_packet_rescale_ts(s.packet, codec->time_base, stream->time_base);
    s.packet->stream_index = stream->index;
    av_interleaved_write_frame(s.output, s.packet);
  }
}

AVCodecContext* OpenEncoder(Mp4Muxer::State& s, const AVCodec* encoder, AVStream** stream,
                            void (*configure)(AVCodecContext*, const Mp4Format&)) {
  if (!encoder) return nullptr;
  AVCodecContext* codec = avcodec_alloc_context3(encoder);
  *stream = avformat_new_stream(s.output, nullptr);
  if (!codec || !*stream) {
    avcodec_free_context(&codec);
    return nullptr;
  }
  configure(codec, s.format);
  if (s.output->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(codec, encoder, nullptr) < 0 || avcodec_parameters_from_context((*stream)->codecpar, codec) < 0) {
    avcodec_free_context(&codec);
    return nullptr;
  }
  (*stream)->time_base = codec->time_base;
  return codec;
}

// 4:2:0 needs whole chroma samples: an odd side is coded one pixel longer, the last column or
// row repeated.
int Even(int side) { return (side + 1) & ~1; }

void ConfigureVideo(AVCodecContext* c, const Mp4Format& f) {
  c->width = Even(f.width);
  c->height = Even(f.height);
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = AVRational{1, f.frameRate};
  c->framerate = AVRational{f.frameRate, 1};
  c->bit_rate = static_cast<int64_t>(f.kbitPerSecond) * 1000;
  c->gop_size = f.frameRate * 4;
  c->max_b_frames = 0;
  av_opt_set(c->priv_data, "preset", "veryfast", 0);
}

void ConfigureSound(AVCodecContext* c, const Mp4Format& f) {
  c->sample_fmt = AV_SAMPLE_FMT_FLTP;
  c->sample_rate = f.sampleRate;
  av_channel_layout_default(&c->ch_layout, f.channels);
  c->bit_rate = 48000 * f.channels;
  c->time_base = AVRational{1, f.sampleRate};
}

bool OpenVideo(Mp4Muxer::State& s) {
  s.video = OpenEncoder(s, avcodec_find_encoder_by_name("libx264"), &s.videoStream, ConfigureVideo);
  if (!s.video) return false;
  s.picture = av_frame_alloc();
  if (!s.picture) return false;
  s.picture->format = s.video->pix_fmt;
  s.picture->width = s.video->width;
  s.picture->height = s.video->height;
  return av_frame_get_buffer(s.picture, 0) == 0;
}

bool OpenSound(Mp4Muxer::State& s) {
  s.sound = OpenEncoder(s, avcodec_find_encoder(AV_CODEC_ID_AAC), &s.soundStream, ConfigureSound);
  if (!s.sound) return false;
  if (swr_alloc_set_opts2(&s.resampler, &s.sound->ch_layout, s.sound->sample_fmt, s.sound->sample_rate,
                          &s.sound->ch_layout, AV_SAMPLE_FMT_S16, s.sound->sample_rate, 0, nullptr) < 0 ||
      swr_init(s.resampler) < 0) {
    return false;
  }
  s.fifo = av_audio_fifo_alloc(s.sound->sample_fmt, s.format.channels, s.sound->frame_size);
  s.samples = av_frame_alloc();
  if (!s.fifo || !s.samples) return false;
  s.samples->format = s.sound->sample_fmt;
  s.samples->nb_samples = s.sound->frame_size;
  s.samples->sample_rate = s.sound->sample_rate;
  av_channel_layout_copy(&s.samples->ch_layout, &s.sound->ch_layout);
  return av_frame_get_buffer(s.samples, 0) == 0;
}

int InputFormat(int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 4: return AV_PIX_FMT_BGR0;
    case 3: return AV_PIX_FMT_BGR24;
    case 2: return AV_PIX_FMT_RGB555LE;
    default: return AV_PIX_FMT_NONE;
  }
}

// Fills the padding column and row of an odd-sized picture from their neighbours.
void RepeatEdges(AVFrame* p, int width, int height) {
  for (int plane = 0; plane < 3; ++plane) {
    const int shift = plane == 0 ? 0 : 1;
    const int w = (width + shift) >> shift;
    const int h = (height + shift) >> shift;
    const int fullW = p->width >> shift;
    const int fullH = p->height >> shift;
    uint8_t* data = p->data[plane];
    const int pitch = p->linesize[plane];
    for (int y = 0; y < h && w < fullW; ++y) data[y * pitch + w] = data[y * pitch + w - 1];
    if (h < fullH) memcpy(data + h * pitch, data + (h - 1) * pitch, fullW);
  }
}

}  // namespace

std::unique_ptr<Mp4Muxer> Mp4Muxer::Open(const std::string& path, const Mp4Format& format) {
  // The codecs' progress notes are not the program's output.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
  if (format.width <= 0 || format.height <= 0 || format.frameRate <= 0 || format.kbitPerSecond <= 0) return nullptr;
  auto s = std::make_unique<State>();
  s->format = format;
  if (avformat_alloc_output_context2(&s->output, nullptr, "mp4", path.c_str()) < 0 || !s->output) return nullptr;
  const bool withSound = format.sampleRate > 0 && format.channels > 0;
  if (!OpenVideo(*s) || (withSound && !OpenSound(*s))) return nullptr;
  s->packet = av_packet_alloc();
  if (!s->packet || avio_open(&s->output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return nullptr;
  if (avformat_write_header(s->output, nullptr) < 0) {
    avio_closep(&s->output->pb);
    remove(path.c_str());
    return nullptr;
  }
  s->headerWritten = true;
  return std::unique_ptr<Mp4Muxer>(new Mp4Muxer(std::move(s)));
}

Mp4Muxer::Mp4Muxer(std::unique_ptr<State> state) : state_(std::move(state)) {}

Mp4Muxer::~Mp4Muxer() { Close(); }

void Mp4Muxer::WriteFrame(const uint8_t* data, size_t length) {
  std::lock_guard<std::mutex> guard(lock_);
  State& s = *state_;
  if (!s.video) return;
  const size_t pixels = static_cast<size_t>(s.format.width) * s.format.height;
  if (length == 0 || length % pixels != 0) return;
  const int bytesPerPixel = static_cast<int>(length / pixels);
  const int input = InputFormat(bytesPerPixel);
  if (input == AV_PIX_FMT_NONE) return;
  if (!s.scaler || s.scalerInput != input) {
    sws_freeContext(s.scaler);
    s.scaler = sws_getContext(s.format.width, s.format.height, static_cast<AVPixelFormat>(input), s.format.width,
                              s.format.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    s.scalerInput = input;
    if (!s.scaler) return;
  }
  if (av_frame_make_writable(s.picture) < 0) return;
  // Bottom-up rows: start at the last row and step backwards.
  const int pitch = s.format.width * bytesPerPixel;
  const uint8_t* top[1] = {data + static_cast<size_t>(pitch) * (s.format.height - 1)};
  const int strides[1] = {-pitch};
  sws_scale(s.scaler, top, strides, 0, s.format.height, s.picture->data, s.picture->linesize);
  RepeatEdges(s.picture, s.format.width, s.format.height);
  s.picture->pts = s.frames++;
  Encode(s, s.video, s.videoStream, s.picture);
}

void Mp4Muxer::WriteSound(const uint8_t* data, size_t length) {
  std::lock_guard<std::mutex> guard(lock_);
  State& s = *state_;
  if (!s.sound) return;
  const int count = static_cast<int>(length / (2 * s.format.channels));
  if (count <= 0) return;
  uint8_t** planes = nullptr;
  if (av_samples_alloc_array_and_samples(&planes, nullptr, s.format.channels, count, s.sound->sample_fmt, 0) < 0) return;
  const uint8_t* in[1] = {data};
  const int converted = swr_convert(s.resampler, planes, count, in, count);
  if (converted > 0) av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(planes), converted);
  av_freep(&planes[0]);
  av_freep(&planes);
  while (av_audio_fifo_size(s.fifo) >= s.sound->frame_size) {
    if (av_frame_make_writable(s.samples) < 0) return;
    av_audio_fifo_read(s.fifo, reinterpret_cast<void**>(s.samples->data), s.sound->frame_size);
    s.samples->pts = s.soundSamples;
    s.soundSamples += s.sound->frame_size;
    Encode(s, s.sound, s.soundStream, s.samples);
  }
}

void Mp4Muxer::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  State& s = *state_;
  if (!s.headerWritten) return;
  s.headerWritten = false;
  Encode(s, s.video, s.videoStream, nullptr);
  if (s.sound) Encode(s, s.sound, s.soundStream, nullptr);
  av_write_trailer(s.output);
}

}  // namespace Platform

#include "Platform/media/MediaSource.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "Platform/media/VideoPixels.h"

namespace Platform {
namespace {

// Ten seconds without a byte from the server end the medium instead of holding the player.
const char kReadTimeoutUs[] = "10000000";

// The address's scheme in lower case; empty for a path, which has none before its first slash.
std::string SchemeOf(const std::string& address) {
  const size_t colon = address.find(':');
  const size_t slash = address.find('/');
  if (colon == std::string::npos || (slash != std::string::npos && slash < colon)) return std::string();
  std::string scheme = address.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return scheme;
}

struct Decoder {
  ~Decoder() { avcodec_free_context(&context); }
  bool Open(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return false;
    context = avcodec_alloc_context3(codec);
    if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0) return false;
    context->pkt_timebase = stream->time_base;
    return avcodec_open2(context, codec, nullptr) == 0;
  }
  AVCodecContext* context = nullptr;
  int index = -1;
  AVRational timeBase{1, 1};
};

class FfmpegSource : public MediaSource {
 public:
  ~FfmpegSource() override {
    swr_free(&resampler_);
    av_frame_free(&frame_);
    av_packet_free(&pending_);
    avformat_close_input(&format_);
  }

  bool Open(const std::string& address);
  double Duration() const override { return duration_; }
  bool HasSound() const override { return sound_.context != nullptr; }
  WAVEFORMATEX SoundFormat() const override { return soundFormat_; }
  bool Seek(double seconds) override;
  bool DecodeUntil(double seconds, MediaPicture* picture, std::vector<int16_t>* sound) override;

 private:
  bool OpenStreams();
  bool OpenResampler();
  double Seconds(int64_t pts, AVRational timeBase) const;
  // Every frame the decoder has ready; false when it is drained for good.
  bool Receive(Decoder& decoder, MediaPicture* picture, std::vector<int16_t>* sound);
  void TakePicture(MediaPicture* picture, double time);
  void TakeSound(std::vector<int16_t>* sound, double time);

  AVFormatContext* format_ = nullptr;
  Decoder video_;
  Decoder sound_;
  SwrContext* resampler_ = nullptr;
  WAVEFORMATEX soundFormat_{};
  AVFrame* frame_ = nullptr;
  // The packet beyond the last asked time, read but not yet decoded.
  AVPacket* pending_ = nullptr;
  bool havePending_ = false;
  bool ended_ = false;
  double duration_ = 0;
  double dropBefore_ = 0;
  PictureConverter converter_;
};

bool FfmpegSource::Open(const std::string& address) {
  const std::string scheme = SchemeOf(address);
  const bool web = scheme == "http" || scheme == "https";
  if (!web && !scheme.empty()) return false;
  QuietCodecLog();
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", web ? "http,https,tcp,tls" : "file", 0);
  av_dict_set(&options, "rw_timeout", kReadTimeoutUs, 0);
  const int opened = avformat_open_input(&format_, address.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) return false;
  if (avformat_find_stream_info(format_, nullptr) < 0) return false;
  if (format_->duration > 0) duration_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
  frame_ = av_frame_alloc();
  pending_ = av_packet_alloc();
  return frame_ && pending_ && OpenStreams();
}

bool FfmpegSource::OpenStreams() {
  const int video = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int audio = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (video >= 0 && video_.Open(format_->streams[video])) {
    video_.index = video;
    video_.timeBase = format_->streams[video]->time_base;
  }
  if (audio >= 0 && sound_.Open(format_->streams[audio])) {
    sound_.index = audio;
    sound_.timeBase = format_->streams[audio]->time_base;
    if (!OpenResampler()) avcodec_free_context(&sound_.context);
  }
  return video_.context || sound_.context;
}

bool FfmpegSource::OpenResampler() {
  const AVCodecContext* in = sound_.context;
  const int channels = std::min(in->ch_layout.nb_channels, 2);
  if (channels <= 0 || in->sample_rate <= 0) return false;
  AVChannelLayout layout{};
  av_channel_layout_default(&layout, channels);
  AVChannelLayout inLayout{};
  av_channel_layout_copy(&inLayout, &in->ch_layout);
  const int made = swr_alloc_set_opts2(&resampler_, &layout, AV_SAMPLE_FMT_S16, in->sample_rate, &inLayout,
                                       in->sample_fmt, in->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&inLayout);
  av_channel_layout_uninit(&layout);
  if (made < 0 || swr_init(resampler_) < 0) return false;
  soundFormat_.wFormatTag = 1;
  soundFormat_.nChannels = static_cast<WORD>(channels);
  soundFormat_.nSamplesPerSec = static_cast<DWORD>(in->sample_rate);
  soundFormat_.wBitsPerSample = 16;
  soundFormat_.nBlockAlign = static_cast<WORD>(channels * 2);
  soundFormat_.nAvgBytesPerSec = soundFormat_.nSamplesPerSec * soundFormat_.nBlockAlign;
  return true;
}

double FfmpegSource::Seconds(int64_t pts, AVRational timeBase) const {
  if (pts == AV_NOPTS_VALUE) return dropBefore_;
  const int64_t start = format_->start_time == AV_NOPTS_VALUE ? 0 : format_->start_time;
  return static_cast<double>(pts) * av_q2d(timeBase) - static_cast<double>(start) / AV_TIME_BASE;
}

bool FfmpegSource::Seek(double seconds) {
  seconds = std::max(0.0, seconds);
  const int64_t start = format_->start_time == AV_NOPTS_VALUE ? 0 : format_->start_time;
  const int64_t target = start + static_cast<int64_t>(seconds * AV_TIME_BASE);
  if (avformat_seek_file(format_, -1, INT64_MIN, target, target, 0) < 0) return false;
  if (video_.context) avcodec_flush_buffers(video_.context);
  if (sound_.context) avcodec_flush_buffers(sound_.context);
  av_packet_unref(pending_);
  havePending_ = false;
  ended_ = false;
  dropBefore_ = seconds;
  return true;
}

void FfmpegSource::TakePicture(MediaPicture* picture, double time) {
  // A picture shows until the next one: the one just before the seek time is what shows there.
  if (time + 0.001 < dropBefore_ - 1.0 / 25) return;
  picture->width = frame_->width;
  picture->height = frame_->height;
  picture->time = time;
  picture->pixels.resize(static_cast<size_t>(frame_->width) * frame_->height * 3);
  if (!converter_.FromYuv(frame_, picture->pixels.data())) picture->time = -1;
}

void FfmpegSource::TakeSound(std::vector<int16_t>* sound, double time) {
  const double length = static_cast<double>(frame_->nb_samples) / frame_->sample_rate;
  if (time + length <= dropBefore_) return;
  const int channels = soundFormat_.nChannels;
  const int room = swr_get_out_samples(resampler_, frame_->nb_samples);
  if (room <= 0) return;
  const size_t at = sound->size();
  sound->resize(at + static_cast<size_t>(room) * channels);
  uint8_t* out[1] = {reinterpret_cast<uint8_t*>(sound->data() + at)};
  const int made = swr_convert(resampler_, out, room, const_cast<const uint8_t**>(frame_->extended_data),
                               frame_->nb_samples);
  sound->resize(at + static_cast<size_t>(std::max(made, 0)) * channels);
}

bool FfmpegSource::Receive(Decoder& decoder, MediaPicture* picture, std::vector<int16_t>* sound) {
  for (;;) {
    const int got = avcodec_receive_frame(decoder.context, frame_);
    if (got == AVERROR(EAGAIN)) return true;
    if (got < 0) return false;
    const double time = Seconds(frame_->best_effort_timestamp, decoder.timeBase);
    if (&decoder == &video_) {
      TakePicture(picture, time);
    } else if (sound) {
      TakeSound(sound, time);
    }
    av_frame_unref(frame_);
  }
}

bool FfmpegSource::DecodeUntil(double seconds, MediaPicture* picture, std::vector<int16_t>* sound) {
  while (!ended_) {
    if (!havePending_) {
      if (av_read_frame(format_, pending_) < 0) {
        // The end: what the decoders still hold comes out now.
        for (Decoder* decoder : {&video_, &sound_}) {
          if (!decoder->context) continue;
          avcodec_send_packet(decoder->context, nullptr);
          Receive(*decoder, picture, sound);
        }
        ended_ = true;
        break;
      }
      havePending_ = true;
    }
    Decoder* decoder = pending_->stream_index == video_.index ? &video_
                       : pending_->stream_index == sound_.index ? &sound_
                                                                : nullptr;
    if (decoder && decoder->context) {
      const int64_t pts = pending_->pts != AV_NOPTS_VALUE ? pending_->pts : pending_->dts;
      if (pts != AV_NOPTS_VALUE && Seconds(pts, decoder->timeBase) > seconds) return true;
      avcodec_send_packet(decoder->context, pending_);
      Receive(*decoder, picture, sound);
    }
    av_packet_unref(pending_);
    havePending_ = false;
  }
  return false;
}

}  // namespace

std::unique_ptr<MediaSource> MediaSource::Open(const std::string& address) {
  if (address.empty()) return nullptr;
  auto source = std::make_unique<FfmpegSource>();
  if (!source->Open(address)) return nullptr;
  return source;
}

}  // namespace Platform

// A medium read and decoded for the player: a local file or an http(s) address, its first
// video stream as 24-bit bottom-up pictures and its first sound stream as 16-bit PCM (at most
// two channels, the stream's own rate). The player asks for everything up to a time; the source
// keeps the packet that lies beyond it for the next call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/media/WaveIn.h"  // WAVEFORMATEX

namespace Platform {

struct MediaPicture {
  int width = 0;
  int height = 0;
  // Seconds of the medium; below 0 while there is no picture.
  double time = -1;
  // Bottom-up BGR rows, 3 bytes a pixel, rows not padded.
  std::vector<unsigned char> pixels;
};

class MediaSource {
 public:
  // Null when the address does not open or holds neither pictures nor sound. Addresses are
  // local paths or http(s) URLs; no other protocol is read, also not from inside the medium.
  static std::unique_ptr<MediaSource> Open(const std::string& address);
  virtual ~MediaSource() = default;

  // Seconds; 0 when the medium does not say.
  virtual double Duration() const = 0;
  virtual bool HasSound() const = 0;
  virtual WAVEFORMATEX SoundFormat() const = 0;
  // The next output starts at `seconds`: what lies before it is decoded but dropped.
  virtual bool Seek(double seconds) = 0;
  // Decodes up to `seconds`: the latest picture up to it into `picture` (left alone when none
  // came), the sound up to it appended to `sound`. False once the medium has ended.
  virtual bool DecodeUntil(double seconds, MediaPicture* picture, std::vector<int16_t>* sound) = 0;
};

}  // namespace Platform

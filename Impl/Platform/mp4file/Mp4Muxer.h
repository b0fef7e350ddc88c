// Inside the MP4 writer: one open file with its video and sound encoders.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Platform {

struct Mp4Format {
  int sampleRate = 0;
  int channels = 0;
  int width = 0;
  int height = 0;
  int kbitPerSecond = 0;
  int frameRate = 0;
};

class Mp4Muxer {
 public:
  // Null when the file or an encoder cannot be made.
  static std::unique_ptr<Mp4Muxer> Open(const std::string& path, const Mp4Format& format);
  ~Mp4Muxer();
  void WriteFrame(const uint8_t* data, size_t length);
  void WriteSound(const uint8_t* data, size_t length);
  // Drains the encoders and writes the file's index.
  void Close();

  struct State;

 private:
  explicit Mp4Muxer(std::unique_ptr<State> state);
  std::mutex lock_;
  std::unique_ptr<State> state_;
};

}  // namespace Platform

// An MP4 writer that records the calls the recording library makes of it, and tells when two of
// them overlap.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Tessel/libvidora/Mp4Writer.h"

struct WriterCall {
  std::string op;  // "open", "close", "write"
  int32_t file = 0;
  int32_t kind = 0;
  std::vector<uint8_t> data;
  std::string path;
  std::vector<int32_t> values;  // open's six numbers
};

class WriterDouble {
 public:
  // Installs itself as the writer; opens return rising handles, or 0 while `failOpens` is set.
  WriterDouble();
  ~WriterDouble();
  std::vector<WriterCall> Calls();
  int Count(const std::string& op);
  bool Overlapped() const { return overlapped_; }
  bool failOpens = false;
  // Each write lasts this long (real microseconds), so unserialised writes would meet.
  int writeMicros = 0;

 private:
  static int32_t Open(const char* path, int32_t rate, int32_t channels, int32_t width, int32_t height,
                      int32_t setting, int32_t frameRate);
  static void Close(int32_t file);
  static void Write(int32_t file, int32_t kind, const void* data, int32_t length);
  void Record(WriterCall call);

  std::mutex lock_;
  std::vector<WriterCall> calls_;
  int32_t next_ = 0;
  int inside_ = 0;
  bool overlapped_ = false;
  Vidora::Mp4Writer writer_{};
};

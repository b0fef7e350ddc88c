// Cuts a byte stream into frames that start with a header carrying a magic and the frame's total
// length. One template over a header policy, which gives:
//   static const int kHeaderSize;            bytes of the header
//   static const uint32_t kLargestTotal;     the longest frame accepted, header included
//   static bool HasMagic(const char* header);
//   static uint32_t TotalOf(const char* header);
// The bytes of one receive are copied once into a growing buffer; complete frames are handed on
// in order, the rest waits for the next receive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Netlib {

// What Feed returns when the stream cannot be cut any more.
enum FrameError {
  kFrameWrongMagic = -7,
  kFrameTooLong = -8,
  kFrameShorterThanHeader = -9,  // a total below the header would never advance
};

template <class Header>
class FrameSplitter {
 public:
  // Appends the bytes and hands every complete frame to onFrame(frame, total), oldest first.
  // Returns 0, or a FrameError before any frame of this call is handed on; the bytes then stay
  // in the buffer, so the stream is useless from there on.
  template <class OnFrame>
  int Feed(const char* data, size_t length, OnFrame&& onFrame) {
    if (buffer_.capacity() < kFirstCapacity) buffer_.reserve(kFirstCapacity);
    buffer_.insert(buffer_.end(), data, data + length);
    size_t complete = 0;
    const int error = FindComplete(&complete);
    if (error) return error;
    for (size_t at = 0; at < complete;) {
      const uint32_t total = Header::TotalOf(&buffer_[at]);
      onFrame(&buffer_[at], total);
      at += total;
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(complete));
    if (buffer_.capacity() - buffer_.size() > kMostSpare) buffer_.shrink_to_fit();
    return 0;
  }

  // Bytes received and not yet handed on.
  size_t Pending() const { return buffer_.size(); }

 private:
  static constexpr size_t kFirstCapacity = 4096;
  static constexpr size_t kMostSpare = 8192;

  // The length of the leading run of complete, valid frames.
  int FindComplete(size_t* complete) const {
    size_t at = 0;
    while (buffer_.size() - at >= static_cast<size_t>(Header::kHeaderSize)) {
      const char* header = &buffer_[at];
      if (!Header::HasMagic(header)) return kFrameWrongMagic;
      const uint32_t total = Header::TotalOf(header);
      if (total > Header::kLargestTotal) return kFrameTooLong;
      if (total < static_cast<uint32_t>(Header::kHeaderSize)) return kFrameShorterThanHeader;
      if (buffer_.size() - at < total) break;
      at += total;
    }
    *complete = at;
    return 0;
  }

  std::vector<char> buffer_;
};

}  // namespace Netlib

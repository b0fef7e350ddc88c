// Readers and writers over one memory block, built on the stack for one decode or encode. They
// own nothing; running past the block's end throws and copies nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Tessel/net/codec/SmartData.h"

namespace SmartData {

class BinaryReader : public IReader {
 public:
  BinaryReader(const void* data, size_t length);
  void Read(void* dest, size_t length) override;
  const void* Take(size_t length) override;
  size_t Remaining() const override { return length_ - offset_; }
  size_t Position() const { return offset_; }

 private:
  const uint8_t* data_;
  size_t length_;
  size_t offset_ = 0;
};

class BinaryWriter : public IWriter {
 public:
  BinaryWriter(void* buffer, size_t capacity);
  // Throws std::runtime_error "Exception:BinaryWrite Error" when the bytes do not fit.
  void Write(const void* source, size_t length) override;
  void* Claim(size_t length) override;
  size_t Position() const { return offset_; }

 private:
  uint8_t* buffer_;
  size_t capacity_;
  size_t offset_ = 0;
};

}  // namespace SmartData

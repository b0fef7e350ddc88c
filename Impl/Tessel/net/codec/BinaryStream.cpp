#include "Tessel/net/codec/BinaryStream.h"

#include <cstring>
#include <stdexcept>

namespace SmartData {

BinaryReader::BinaryReader(const void* data, size_t length)
    : data_(static_cast<const uint8_t*>(data)), length_(data ? length : 0) {}

void BinaryReader::Read(void* dest, size_t length) {
  if (length > Remaining()) ThrowReaderError();
  if (length) std::memcpy(dest, data_ + offset_, length);
  offset_ += length;
}

const void* BinaryReader::Take(size_t length) {
  if (length > Remaining()) ThrowReaderError();
  const void* at = data_ + offset_;
  offset_ += length;
  return at;
}

BinaryWriter::BinaryWriter(void* buffer, size_t capacity)
    : buffer_(static_cast<uint8_t*>(buffer)), capacity_(buffer ? capacity : 0) {}

void BinaryWriter::Write(const void* source, size_t length) {
  if (length > capacity_ - offset_) throw std::runtime_error("Exception:BinaryWrite Error");
  if (length) std::memcpy(buffer_ + offset_, source, length);
  offset_ += length;
}

void* BinaryWriter::Claim(size_t length) {
  if (length > capacity_ - offset_) throw std::runtime_error("Exception:BinaryWrite Error");
  void* at = buffer_ + offset_;
  offset_ += length;
  return at;
}

}  // namespace SmartData

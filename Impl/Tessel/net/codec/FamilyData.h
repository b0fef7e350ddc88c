// What the families that travel on a link share: a copy of the family's wire header in every
// record, and the codec pair that puts the copy and the body on the wire and takes them off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Tessel/net/codec/BinaryStream.h"
#include "Tessel/net/codec/SmartData.h"

namespace SmartData {

// Base of a family whose records travel behind an H-byte header. The sender's header builder
// fills the copy and the codec writes it unchanged; a decoded record holds the header it came with.
template <size_t H>
class HeaderData : public IData {
 public:
  static constexpr size_t kHeaderSize = H;
  void Reset() override { std::memset(header, 0, sizeof header); }

  uint8_t header[H] = {};
};

// Header copy then body into a buffer of `capacity` bytes (callers allocate GetSize() + header).
// False when the buffer is too small; nothing is thrown.
template <class Family>
bool SaveRecord(const Family& record, void* buffer, size_t capacity) {
  if (capacity < Family::kHeaderSize) return false;
  try {
    BinaryWriter writer(buffer, capacity);
    writer.Write(record.header, Family::kHeaderSize);
    record.Write(writer);
    return true;
  } catch (...) {
    return false;
  }
}

// Header copy then body from `length` bytes; bytes after the last field are ignored and the type
// in the header is the caller's to check. False when the input ends early or announces more than
// it holds; the record may then be partly filled.
template <class Family>
bool LoadRecord(Family& record, const void* data, size_t length) {
  if (length < Family::kHeaderSize) return false;
  try {
    BinaryReader reader(data, length);
    reader.Read(record.header, Family::kHeaderSize);
    record.Read(reader);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace SmartData

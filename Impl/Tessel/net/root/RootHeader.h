// The RX frame of the directory-server link: an 8-byte header {u16 magic 0x5852 ("RX" on the
// wire), u32 total length with the header, u16 type} and the record's body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Tessel/net/root/RootData.h"

namespace ROOT {

constexpr uint16_t kRxMagic = 0x5852;
constexpr size_t kRxHeaderSize = RootData::kHeaderSize;
// The longest frame a receiver accepts, header included.
constexpr uint32_t kRxMaxLength = 10000000;

struct RxHeader {
  uint16_t magic = 0;
  uint32_t total = 0;
  uint16_t type = 0;
};

// The header policy of the RX de-framer.
struct RxFrameHeader {
  static const int kHeaderSize = static_cast<int>(kRxHeaderSize);
  static const uint32_t kLargestTotal = kRxMaxLength;
  static bool HasMagic(const char* header);
  static uint32_t TotalOf(const char* header);
};

// The fields of the kRxHeaderSize bytes at `bytes`.
RxHeader ReadRxHeader(const uint8_t* bytes);

// Fills the record's header copy for sending: magic, GetSize() + 8 and GetType().
void FillRootHeader(RootData& record);

// The whole frame of a record, its header copy filled first; empty when the record cannot be
// encoded into the size it announces.
std::vector<uint8_t> EncodeRxFrame(RootData& record);

}  // namespace ROOT

#include "Tessel/net/root/RootHeader.h"

#include <cstring>

namespace ROOT {

RxHeader ReadRxHeader(const uint8_t* bytes) {
  RxHeader h;
  std::memcpy(&h.magic, bytes, 2);
  std::memcpy(&h.total, bytes + 2, 4);
  std::memcpy(&h.type, bytes + 6, 2);
  return h;
}

bool RxFrameHeader::HasMagic(const char* header) {
  return ReadRxHeader(reinterpret_cast<const uint8_t*>(header)).magic == kRxMagic;
}

uint32_t RxFrameHeader::TotalOf(const char* header) {
  return ReadRxHeader(reinterpret_cast<const uint8_t*>(header)).total;
}

void FillRootHeader(RootData& record) {
  const uint16_t magic = kRxMagic;
  const uint32_t total = static_cast<uint32_t>(record.GetSize()) + kRxHeaderSize;
  const uint16_t type = static_cast<uint16_t>(record.GetType());
  std::memcpy(record.header, &magic, 2);
  std::memcpy(record.header + 2, &total, 4);
  std::memcpy(record.header + 6, &type, 2);
}

std::vector<uint8_t> EncodeRxFrame(RootData& record) {
  FillRootHeader(record);
  std::vector<uint8_t> frame(ReadRxHeader(record.header).total);
  if (!SaveData(record, frame.data(), frame.size())) frame.clear();
  return frame;
}

}  // namespace ROOT

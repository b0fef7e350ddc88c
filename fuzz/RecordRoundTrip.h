// The promise of every record decoder: what was read from the wire encodes into a frame that reads
// back as the same record, byte for byte.
#pragma once

#include <memory>
#include <vector>

#include "FuzzTarget.h"

namespace Fuzz {

// `make` gives a fresh record of the kind `frame` holds (the caller read its type); LoadData and
// SaveData are the family's codec pair.
template <class Family, class Make>
void CheckRoundTrip(const uint8_t* frame, size_t length, Make make) {
  std::unique_ptr<Family> first(make());
  if (!first || !LoadData(*first, frame, length)) return;
  std::vector<uint8_t> encoded(Family::kHeaderSize + first->GetSize());
  FUZZ_CHECK(SaveData(*first, encoded.data(), encoded.size()));
  std::unique_ptr<Family> second(make());
  FUZZ_CHECK(LoadData(*second, encoded.data(), encoded.size()));
  std::vector<uint8_t> again(Family::kHeaderSize + second->GetSize());
  FUZZ_CHECK(again.size() == encoded.size());
  FUZZ_CHECK(SaveData(*second, again.data(), again.size()));
  FUZZ_CHECK(again == encoded);
}

// The frame of a record whose header copy the sender filled.
template <class Family>
std::string Encode(const Family& record) {
  std::string frame(Family::kHeaderSize + record.GetSize(), '\0');
  SaveData(record, &frame[0], frame.size());
  return frame;
}

inline uint16_t ReadU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

}  // namespace Fuzz

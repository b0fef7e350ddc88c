// Base of the messenger family: records that travel as messenger datagrams behind the 40-byte
// messenger header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Tessel/net/codec/FamilyData.h"

namespace MSGR {

class MsgrData : public SmartData::HeaderData<40> {
 public:
  // Where a received datagram came from, as the transport reports it. Only the receive path sets
  // it (the mark to all ones); Reset leaves it alone.
  uint32_t from_mark = 0;
  uint32_t from_ip = 0;
  uint16_t from_port = 0;
};

bool SaveData(const MsgrData& record, void* buffer, size_t capacity);
bool LoadData(MsgrData& record, const void* data, size_t length);

}  // namespace MSGR

// A new messenger record of the kind whose type identifier is `type`, in its Reset state; null for
// any number that is no messenger kind. The caller owns it.
MSGR::MsgrData* MsgrMessageFactory(int type);

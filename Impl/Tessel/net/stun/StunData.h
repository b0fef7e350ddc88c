// Base of the NAT-traversal family: datagrams behind the 26-byte traversal header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Tessel/net/codec/FamilyData.h"

namespace STUN {

class StunData : public SmartData::HeaderData<26> {
 public:
  // Set by the receive path only: the socket the datagram arrived on and its sender, as the
  // transport reports them. Reset leaves them alone.
  uint32_t socket = 0;
  uint32_t from_ip = 0;
  uint16_t from_port = 0;
};

bool SaveData(const StunData& record, void* buffer, size_t capacity);
bool LoadData(StunData& record, const void* data, size_t length);

}  // namespace STUN

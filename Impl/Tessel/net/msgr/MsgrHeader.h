// The 40-byte header in front of every messenger datagram, and the two functions with which every
// sender fills a record's copy of it. Integers are little-endian, except the address, which stays
// in network byte order as a socket address carries it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Tessel/net/msgr/MsgrData.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace MSGR {

#pragma pack(push, 1)
struct MsgrHeader {
  uint16_t magic;
  uint32_t length;  // the whole datagram, header included
  uint16_t kind;
  uint32_t sequence;  // kind 4: the sender's send task; kind 3: the sequence acknowledged
  int32_t sender;
  int32_t target;
  uint16_t type;  // the body's type identifier
  uint32_t address;  // network byte order
  uint16_t port;     // network byte order
  uint32_t transfer_id;  // chunked transfers only: the sending tracker
  uint32_t transfer_total;  // the length of the whole message
  uint32_t transfer_end;  // the offset just past this chunk
};
#pragma pack(pop)
static_assert(sizeof(MsgrHeader) == MsgrData::kHeaderSize, "the header is 40 bytes on the wire");

constexpr uint16_t kMsgrMagic = 0x4D52;  // "RM"

// Kinds of datagram.
enum : uint16_t {
  kMsgrReliable = 1,  // handed to the transport, which sends it as kind 4
  kMsgrPlain = 2,     // sent once, never acknowledged
  kMsgrAck = 3,
  kMsgrAcked = 4,
  kMsgrAnnounce = 5,  // LAN presence, to the multicast group
};

// The header at the start of `data`, which holds at least 40 bytes.
MsgrHeader ReadMsgrHeader(const void* data);
void WriteMsgrHeader(const MsgrHeader& header, void* data);
inline MsgrHeader HeaderOf(const MsgrData& record) { return ReadMsgrHeader(record.header); }

}  // namespace MSGR

// Magic, length = GetSize() + 40, kind, sender, target, type = GetType(), the address unchanged and
// zero transfer fields; the sequence is left as it is. Returns the body's size (GetSize), which a
// sender takes instead of counting a large text again; 0 without a record.
int FillMsgrHeaderTo(uint16_t kind, int senderId, int targetId, const Netlib::SocketAddress& address,
                     MSGR::MsgrData* data);
// The same with a zero address.
void FillMsgrHeader(uint16_t kind, int senderId, int targetId, MSGR::MsgrData* data);

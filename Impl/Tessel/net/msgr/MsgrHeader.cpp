#include "Tessel/net/msgr/MsgrHeader.h"

#include <cstring>

namespace MSGR {

MsgrHeader ReadMsgrHeader(const void* data) {
  MsgrHeader header;
  std::memcpy(&header, data, sizeof header);
  return header;
}

void WriteMsgrHeader(const MsgrHeader& header, void* data) { std::memcpy(data, &header, sizeof header); }

}  // namespace MSGR

int FillMsgrHeaderTo(uint16_t kind, int senderId, int targetId, const Netlib::SocketAddress& address,
                     MSGR::MsgrData* data) {
  if (!data) return 0;
  const int body = data->GetSize();
  MSGR::MsgrHeader header = MSGR::HeaderOf(*data);
  header.magic = MSGR::kMsgrMagic;
  header.length = static_cast<uint32_t>(body) + MSGR::MsgrData::kHeaderSize;
  header.kind = kind;
  header.sender = senderId;
  header.target = targetId;
  header.type = static_cast<uint16_t>(data->GetType());
  header.address = address.NetAddress();
  header.port = address.NetPort();
  header.transfer_id = 0;
  header.transfer_total = 0;
  header.transfer_end = 0;
  MSGR::WriteMsgrHeader(header, data->header);
  return body;
}

void FillMsgrHeader(uint16_t kind, int senderId, int targetId, MSGR::MsgrData* data) {
  FillMsgrHeaderTo(kind, senderId, targetId, Netlib::SocketAddress(), data);
}

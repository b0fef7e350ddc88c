#include "Tessel/net/stun/StunMessages.h"

#include "Tessel/net/stun/StunHeader.h"

void FillStunHeader(uint16_t mode, int sender, int receiver, int session, STUN::StunData* record) {
  if (!record) return;
  STUN::StunHeader h = STUN::StunHeader::Read(record->header);
  h.magic = STUN::kStunMagic;
  h.length = static_cast<uint32_t>(record->GetSize() + STUN::StunData::kHeaderSize);
  h.mode = mode;
  h.type = static_cast<uint16_t>(record->GetType());
  h.sender = sender;
  h.receiver = receiver;
  h.session = session;
  h.Write(record->header);
}

STUN::StunData* StunMessageFactory(int type) {
  using namespace STUN;
  return SmartData::MakeRecord<StunData, JoinStunPair, ShakeHand, ShakeAck, StunKeep, DataPackage,
                               JoinStunPair2>(type);
}

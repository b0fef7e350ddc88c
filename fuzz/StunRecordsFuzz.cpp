// Traversal datagrams: the header's type picks the record kind.
#include "RecordRoundTrip.h"
#include "Tessel/net/stun/StunHeader.h"
#include "Tessel/net/stun/StunMessages.h"

TESSEL_FUZZ_TARGET(StunRecords) {
  if (size < STUN::StunData::kHeaderSize) return 0;
  const STUN::StunHeader header = STUN::StunHeader::Read(data);
  Fuzz::CheckRoundTrip<STUN::StunData>(data, size, [&] { return StunMessageFactory(header.type); });
  return 0;
}

TESSEL_FUZZ_SEEDS(StunRecords) {
  std::vector<std::string> seeds;
  for (int type = STUN::kFirstStunType; type <= STUN::kLastStunType; ++type) {
    std::unique_ptr<STUN::StunData> record(StunMessageFactory(type));
    if (!record) continue;
    FillStunHeader(8, 1001, 1002, 77, record.get());
    seeds.push_back(Fuzz::Encode(*record));
  }
  return seeds;
}

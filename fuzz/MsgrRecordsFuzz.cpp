// Messenger datagrams as the transports hand them on: the header's type picks the record kind.
#include "RecordRoundTrip.h"
#include "Tessel/net/msgr/MsgrHeader.h"

TESSEL_FUZZ_TARGET(MsgrRecords) {
  if (size < MSGR::MsgrData::kHeaderSize) return 0;
  const MSGR::MsgrHeader header = MSGR::ReadMsgrHeader(data);
  Fuzz::CheckRoundTrip<MSGR::MsgrData>(data, size, [&] { return MsgrMessageFactory(header.type); });
  return 0;
}

TESSEL_FUZZ_SEEDS(MsgrRecords) {
  std::vector<std::string> seeds;
  for (int type = 7000; type < 7400; ++type) {
    std::unique_ptr<MSGR::MsgrData> record(MsgrMessageFactory(type));
    if (!record) continue;
    FillMsgrHeader(MSGR::kMsgrAcked, 1001, 1002, record.get());
    seeds.push_back(Fuzz::Encode(*record));
  }
  return seeds;
}

// Meeting frames, single (a datagram) and streamed (the bytes of a connection, cut into frames).
#include "RecordRoundTrip.h"
#include "Tessel/net/engine/FrameSplitter.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/net/root/RootHeader.h"

namespace {

// The meeting header starts like the RX header: magic, then the total length.
struct MeetFrameHeader {
  static const int kHeaderSize = static_cast<int>(MEET::MeetData::kHeaderSize);
  static const uint32_t kLargestTotal = ROOT::kRxMaxLength;
  static bool HasMagic(const char* header) { return ROOT::RxFrameHeader::HasMagic(header); }
  static uint32_t TotalOf(const char* header) { return ROOT::RxFrameHeader::TotalOf(header); }
};

void CheckFrame(const uint8_t* frame, size_t length) {
  if (length < MEET::MeetData::kHeaderSize) return;
  const int type = Fuzz::ReadU16(frame + 6);
  Fuzz::CheckRoundTrip<MEET::MeetData>(frame, length, [&] { return MeetMessageFactory(type); });
}

}  // namespace

TESSEL_FUZZ_TARGET(MeetFrames) {
  CheckFrame(data, size);
  Netlib::FrameSplitter<MeetFrameHeader> splitter;
  // Fed in two pieces, as a connection may deliver them.
  const size_t half = size / 2;
  auto onFrame = [](const char* frame, uint32_t total) {
    FUZZ_CHECK(total >= MEET::MeetData::kHeaderSize);
    CheckFrame(reinterpret_cast<const uint8_t*>(frame), total);
  };
  if (splitter.Feed(reinterpret_cast<const char*>(data), half, onFrame) == 0) {
    splitter.Feed(reinterpret_cast<const char*>(data) + half, size - half, onFrame);
  }
  return 0;
}

TESSEL_FUZZ_SEEDS(MeetFrames) {
  std::vector<std::string> seeds;
  std::string stream;
  for (int type = 7000; type < 8000; ++type) {
    std::unique_ptr<MEET::MeetData> record(MeetMessageFactory(type));
    if (!record) continue;
    FillMeetHeader(1001, 1002, 55, record.get());
    seeds.push_back(Fuzz::Encode(*record));
    if (stream.size() < 4096) stream += seeds.back();
  }
  seeds.push_back(stream);
  return seeds;
}

// The relay's stream: TU frames, each one messenger datagram with its address, cut from the bytes
// of the connection as they arrive in pieces of any size. Promises: the frames handed on are the
// stream's bytes in order, each a whole frame the header policy accepts whose header writes back
// the same, and the datagram inside reads back as the same record.
#include <algorithm>
#include <cstring>
#include <string>

#include "RecordRoundTrip.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/engine/TuFrame.h"

TESSEL_FUZZ_TARGET(RelayFrames) {
  if (size < 1) return 0;
  // The first byte sets the size of the pieces the connection delivers.
  const size_t piece = data[0] % 64 + 1;
  const char* stream = reinterpret_cast<const char*>(data + 1);
  const size_t length = size - 1;
  std::string handed;
  auto onFrame = [&handed](const char* frame, uint32_t total) {
    FUZZ_CHECK(total >= Netlib::TuHeader::kHeaderSize && total <= Netlib::TuHeader::kLargestTotal);
    FUZZ_CHECK(Netlib::TuHeader::HasMagic(frame) && Netlib::TuHeader::TotalOf(frame) == total);
    char header[Netlib::TuHeader::kHeaderSize];
    Netlib::TuHeader::Write(header, total, Netlib::TuHeader::AddressOf(frame));
    FUZZ_CHECK(std::memcmp(header, frame, sizeof header) == 0);
    handed.append(frame, total);
    const auto* datagram = reinterpret_cast<const uint8_t*>(frame) + Netlib::TuHeader::kHeaderSize;
    const size_t datagramLength = total - Netlib::TuHeader::kHeaderSize;
    if (datagramLength < MSGR::MsgrData::kHeaderSize) return;
    const MSGR::MsgrHeader h = MSGR::ReadMsgrHeader(datagram);
    Fuzz::CheckRoundTrip<MSGR::MsgrData>(datagram, datagramLength, [&] { return MsgrMessageFactory(h.type); });
  };
  Netlib::UdtFrameSplitter splitter;
  for (size_t at = 0; at < length; at += piece) {
    if (splitter.Feed(stream + at, std::min(piece, length - at), onFrame) != 0) return 0;
  }
  FUZZ_CHECK(handed.size() + splitter.Pending() == length);
  FUZZ_CHECK(handed == std::string(stream, handed.size()));
  return 0;
}

TESSEL_FUZZ_SEEDS(RelayFrames) {
  std::string stream(1, '\x07');
  for (int type = 7000; type < 7400 && stream.size() < 8192; ++type) {
    std::unique_ptr<MSGR::MsgrData> record(MsgrMessageFactory(type));
    if (!record) continue;
    FillMsgrHeader(MSGR::kMsgrAcked, 1001, 1002, record.get());
    const std::string datagram = Fuzz::Encode(*record);
    char header[Netlib::TuHeader::kHeaderSize];
    Netlib::TuHeader::Write(header, static_cast<uint32_t>(sizeof header + datagram.size()),
                            Netlib::SocketAddress(0x7F000001, 7000));
    stream.append(header, sizeof header);
    stream += datagram;
  }
  return {stream, stream.substr(0, 200)};
}

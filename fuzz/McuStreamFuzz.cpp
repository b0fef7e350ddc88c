// The meeting-server link's TCP stream as the client's socket receives it: the bytes cut into
// receives of the sizes the first byte picks, each handed to McuTcpSocket::OnRecv, and every
// frame it hands on read as the meeting client reads it. Promises: the frames handed on are the
// stream's own frames, whole, in order, none lost or twice, each within the header's bounds; a
// stream that cannot be cut is reported once, as an empty receive with the task's error set, and
// only when it really cannot be cut; and every frame read into its record re-encodes to itself.
#include <algorithm>
#include <string>
#include <vector>

#include "RecordRoundTrip.h"
#include "Tessel/meeting/McuTcpSocket.h"
#include "Tessel/net/meet/MeetMessages.h"

namespace {

using MEET::McuHeader;

// A receive task the socket is handed, without the engine around it.
class Receive : public Netlib::TcpRecvTask {
 public:
  LONG AddRef() override { return 1; }
  LONG Release() override { return 1; }
  void Cancel() override {}
  bool IsCancelled() override { return false; }
};

// The socket as the engine leaves it after Attach: open, its receive handler set.
class Socket : public Netlib::SocketWrap<MEET::McuTcpSocket> {
 public:
  explicit Socket(RecvCallback received) {
    socket_ = kOpen;
    received_ = std::move(received);
  }
  // No handle to close: the wrapper's Close must find none.
  ~Socket() override { socket_ = INVALID_SOCKET; }

 private:
  static constexpr SOCKET kOpen = 1 << 20;
};

struct Cut {
  std::vector<std::string> frames;
  bool broken = false;  // the stream cannot be cut beyond the frames
};

// The stream's frames by the header's rules, read from the whole stream at once.
Cut Expected(const std::string& stream) {
  Cut cut;
  for (size_t at = 0; stream.size() - at >= static_cast<size_t>(McuHeader::kHeaderSize);) {
    const char* header = stream.data() + at;
    const uint32_t total = McuHeader::TotalOf(header);
    if (!McuHeader::HasMagic(header) || total > McuHeader::kLargestTotal ||
        total < static_cast<uint32_t>(McuHeader::kHeaderSize)) {
      cut.broken = true;
      break;
    }
    if (stream.size() - at < total) break;
    cut.frames.push_back(stream.substr(at, total));
    at += total;
  }
  return cut;
}

// As CMeetClient::OnMcuFrame reads a frame: the record of the type at offset 6.
void ReadFrame(const std::string& frame) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
  const int type = Fuzz::ReadU16(bytes + 6);
  Fuzz::CheckRoundTrip<MEET::MeetData>(bytes, frame.size(), [&] { return MeetMessageFactory(type); });
}

// Receive sizes: from a byte at a time to more than a whole frame of the seeds.
const size_t kSizes[] = {1, 3, 19, 20, 21, 64, 500, 4096, 70000};

}  // namespace

TESSEL_FUZZ_TARGET(McuStream) {
  if (size < 1) return 0;
  const size_t step = kSizes[data[0] % (sizeof kSizes / sizeof kSizes[0])];
  const std::string stream = Fuzz::Bytes(data + 1, size - 1);
  std::vector<std::string> handed;
  int failures = 0;
  Receive task;
  Socket socket([&](Netlib::TcpRecvTask* from, const char* frame, int length) {
    FUZZ_CHECK(from == &task && failures == 0);
    if (!frame) {
      FUZZ_CHECK(length == 0 && from->GetError() != 0);
      ++failures;
      return;
    }
    FUZZ_CHECK(length >= McuHeader::kHeaderSize && static_cast<uint32_t>(length) <= McuHeader::kLargestTotal);
    FUZZ_CHECK(McuHeader::HasMagic(frame) && McuHeader::TotalOf(frame) == static_cast<uint32_t>(length));
    handed.emplace_back(frame, static_cast<size_t>(length));
  });
  // After a failure the socket's receive is not started again.
  for (size_t at = 0; at < stream.size() && failures == 0; at += step) {
    const std::string piece = stream.substr(at, step);
    socket.OnRecv(&task, piece.data(), static_cast<int>(piece.size()));
  }

  const Cut expected = Expected(stream);
  FUZZ_CHECK(failures == (expected.broken ? 1 : 0));
  // A receive that brings a header that cannot be read hands on none of its frames.
  FUZZ_CHECK(handed.size() <= expected.frames.size());
  FUZZ_CHECK(std::equal(handed.begin(), handed.end(), expected.frames.begin()));
  if (!expected.broken) FUZZ_CHECK(handed.size() == expected.frames.size());
  for (const std::string& frame : handed) ReadFrame(frame);
  return 0;
}

TESSEL_FUZZ_SEEDS(McuStream) {
  std::string stream;
  for (int type = 7000; type < 8000 && stream.size() < 8192; ++type) {
    std::unique_ptr<MEET::MeetData> record(MeetMessageFactory(type));
    if (!record) continue;
    FillMeetHeader(1001, 1002, 55, record.get());
    stream += Fuzz::Encode(*record);
  }
  std::vector<std::string> seeds;
  for (char step = 0; step < static_cast<char>(sizeof kSizes / sizeof kSizes[0]); ++step) seeds.push_back(step + stream);
  return seeds;
}

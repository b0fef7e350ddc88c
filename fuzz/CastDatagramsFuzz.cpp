// The cast server's datagrams as a viewer's session receives them: each read as a control packet
// and as a fragment of session 77, handed to an open session, and its payload read as the prefix
// of a frame. Input: datagrams, each behind a u16 length. Promises: what was read writes back into
// the bytes it came from; the session takes exactly the fragments of its own session, and hands
// on no more frames than it took fragments; a frame prefix taken announces a picture the playback
// can hold.
#include <algorithm>
#include <cstring>
#include <string>

#include "FuzzTarget.h"
#include "Platform/media/VideoCodec.h"
#include "Platform/winsock/Sockets.h"
#include "Tessel/KivoCast2/CastPackets.h"
#include "Tessel/KivoCast2/RTPSession.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"

namespace {

using namespace KivoCast;

const int kUser = 1001;
const uint32_t kSession = 77;

// A cast server on loopback that takes a session's datagrams; the seeds read them, within a
// second each.
class CastServer {
 public:
  CastServer() {
    NetHelper::InitWs2();
    Netlib::SocketAddress any;
    socket_ = NetHelper::CreateUdpSocket(&any);
    sockaddr_in loopback{};
    Netlib::SocketAddress(0x7F000001, 0).ToSockaddr(&loopback);
    bind(socket_, reinterpret_cast<const sockaddr*>(&loopback), sizeof loopback);
    NetHelper::GetLocalAddress(socket_, &address_);
    const DWORD second = 1000;
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&second), sizeof second);
  }
  ~CastServer() { closesocket(socket_); }
  CastServer(const CastServer&) = delete;
  CastServer& operator=(const CastServer&) = delete;

  const Netlib::SocketAddress& Address() const { return address_; }
  // The next datagram, empty when none came.
  std::string Next() const {
    char bytes[2048];
    const int got = recv(socket_, bytes, sizeof bytes, 0);
    return got > 0 ? std::string(bytes, static_cast<size_t>(got)) : std::string();
  }

 private:
  SOCKET socket_ = INVALID_SOCKET;
  Netlib::SocketAddress address_;
};

// The engine runs for one input, as the library runs it for its sessions.
class Engine {
 public:
  Engine() { Netlib::TaskEngine::Instance().Start(1); }
  ~Engine() { Netlib::TaskEngine::Instance().Stop(); }
};

bool CheckControl(const unsigned char* datagram, int length) {
  uint16_t type = 0;
  uint32_t user = 0, session = 0;
  if (!ReadControlPacket(datagram, length, &type, &user, &session)) return false;
  unsigned char again[kControlPacket];
  WriteControlPacket(type, user, session, again);
  uint16_t type2 = 0;
  uint32_t user2 = 0, session2 = 0;
  FUZZ_CHECK(ReadControlPacket(again, kControlPacket, &type2, &user2, &session2));
  FUZZ_CHECK(type2 == type && user2 == user && session2 == session);
  return true;
}

bool CheckFragment(const unsigned char* datagram, int length) {
  FragmentHeader header;
  if (!ReadFragment(datagram, length, kSession, &header)) return false;
  FUZZ_CHECK(length >= kFragmentHeader && length <= kFragmentHeader + kMaxPayload);
  unsigned char again[kFragmentHeader];
  WriteFragmentHeader(header, again);
  FUZZ_CHECK(std::memcmp(again, datagram, kFragmentHeader) == 0);
  return true;
}

// The playback sizes its picture by the prefix: (bpp / 8 + 1) bytes a pixel.
void CheckPrefix(const unsigned char* frame, int length) {
  FramePrefix prefix;
  if (!ReadFramePrefix(frame, length, &prefix)) return;
  FUZZ_CHECK(length >= kFramePrefix && prefix.bpp == 24 && prefix.codec == CEncoder::kCodecH264);
  FUZZ_CHECK(prefix.width >= 1 && prefix.width <= kLargestSide && prefix.height >= 1 && prefix.height <= kLargestSide);
  unsigned char again[kFramePrefix];
  WriteFramePrefix(prefix, again);
  FUZZ_CHECK(std::memcmp(again, frame, kFramePrefix) == 0);
}

}  // namespace

TESSEL_FUZZ_TARGET(CastDatagrams) {
  static const CastServer server;
  Engine engine;
  CRTPSession session(kUser, static_cast<int>(kSession));
  if (!session.Open(server.Address(), Netlib::SocketAddress())) return 0;
  int fragments = 0;
  for (size_t at = 0; at + 2 <= size;) {
    const int len = static_cast<int>(std::min<size_t>(data[at] | data[at + 1] << 8, size - at - 2));
    const unsigned char* datagram = data + at + 2;
    at += 2 + static_cast<size_t>(len);
    CheckControl(datagram, len);
    if (CheckFragment(datagram, len)) {
      ++fragments;
      CheckPrefix(datagram + kFragmentHeader, len - kFragmentHeader);
    }
    session.OnRecv(reinterpret_cast<const char*>(datagram), len);
    FUZZ_CHECK(session.Fragments() == fragments && session.Frames() <= fragments);
  }
  session.Close();
  return 0;
}

// What a caster's session sends: its joins and the fragments of two frames, one over several
// fragments.
TESSEL_FUZZ_SEEDS(CastDatagrams) {
  const CastServer server;
  Engine engine;
  CRTPSession caster(kUser, static_cast<int>(kSession));
  if (!caster.Open(server.Address(), Netlib::SocketAddress())) return {};
  for (const int length : {3000, 600}) {
    std::string frame(static_cast<size_t>(length), '\0');
    WriteFramePrefix(FramePrefix{24, CEncoder::kCodecH264, 320, 240}, reinterpret_cast<unsigned char*>(&frame[0]));
    for (size_t i = kFramePrefix; i < frame.size(); ++i) frame[i] = static_cast<char>(i * 31);
    caster.OnVideoFrame(reinterpret_cast<const unsigned char*>(frame.data()), length, length == 3000);
  }
  // Three joins and four fragments, in the order they came.
  std::string datagrams;
  for (int i = 0; i < 7; ++i) {
    const std::string datagram = server.Next();
    if (datagram.empty()) break;
    datagrams += std::string{static_cast<char>(datagram.size() & 0xFF), static_cast<char>(datagram.size() >> 8)};
    datagrams += datagram;
  }
  caster.Close();
  return {datagrams};
}

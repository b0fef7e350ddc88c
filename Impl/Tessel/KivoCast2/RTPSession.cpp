#include "Tessel/KivoCast2/RTPSession.h"

#include <algorithm>

#include "Common/LogHelper.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/KivoCast2/CastPackets.h"

using namespace KivoCast;

CRTPSession::CRTPSession(int user, int session)
    : session_(session), user_(user), wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), capture_(this) {}

CRTPSession::~CRTPSession() {
  Close();
  if (wake_) CloseHandle(wake_);
}

bool CRTPSession::Open(const Netlib::SocketAddress& castServer, const Netlib::SocketAddress& relay) {
  client_.reset(new RTPClient([this](const char* data, int length) { OnRecv(data, length); }));
  if (!client_->Open(relay, castServer)) {
    client_.reset();
    return false;
  }
  open_ = true;
  Start();
  return true;
}

void CRTPSession::Close() {
  if (!open_) return;
  canvas_.Stop();
  capture_.Stop();
  // The session thread sends on the client that goes next.
  StopAndJoin(3000);
  SendControl(kTypeLeave);
  open_ = false;
  client_->Close();
  client_.reset();
  assembler_.Clear();
}

void CRTPSession::SignalStop() {
  Thread::SignalStop();
  SetEvent(wake_);
}

DWORD CRTPSession::Run() {
  DWORD noted = GetTickCount();
  for (int i = 0; i < 3; ++i) SendControl(kTypeJoin);
  while (m_running) {
    if (GetTickCount() - noted > kKeepAliveMs) {
      SendControl(kTypeJoin);
      noted = GetTickCount();
    }
    WaitForSingleObject(wake_, 1000);
  }
  return 0;
}

void CRTPSession::SendControl(uint16_t type) {
  if (!client_) return;
  boost::shared_array<char> packet(new char[kControlPacket]);
  WriteControlPacket(type, static_cast<uint32_t>(user_), static_cast<uint32_t>(session_),
                     reinterpret_cast<unsigned char*>(packet.get()));
  client_->Send(packet, kControlPacket);
}

void CRTPSession::OnVideoFrame(const unsigned char* data, int length, int keyFrame) {
  const FrameNumbers numbers = NextFrame(keyFrame != 0);
  DebugPrintf(L"Video Packet, key: %d, frame:%d seq:%d\r\n", numbers.keyFrames, numbers.sinceKey, numbers.sequence);
  if (length <= 0 || !client_) return;
  FragmentHeader header;
  header.sequence = static_cast<uint16_t>(numbers.sequence);
  header.frameLength = static_cast<uint32_t>(length);
  header.user = static_cast<uint32_t>(user_);
  header.session = static_cast<uint32_t>(session_);
  header.keyFrames = numbers.keyFrames;
  header.sinceKey = numbers.sinceKey;
  for (int offset = 0; offset < length; offset += kMaxPayload, ++header.index) {
    const int chunk = std::min(length - offset, kMaxPayload);
    boost::shared_array<char> datagram(new char[chunk + kFragmentHeader]);
    std::copy(data + offset, data + offset + chunk, datagram.get() + kFragmentHeader);
    header.payloadLength = static_cast<uint32_t>(chunk);
    header.offset = static_cast<uint32_t>(offset);
    WriteFragmentHeader(header, reinterpret_cast<unsigned char*>(datagram.get()));
    client_->Send(datagram, chunk + kFragmentHeader);
  }
}

void CRTPSession::OnRecv(const char* data, int length) {
  FragmentHeader header;
  if (!open_ || !ReadFragment(reinterpret_cast<const unsigned char*>(data), length, static_cast<uint32_t>(session_),
                              &header)) {
    return;
  }
  ++fragments_;
  MEET::PacketAssembler::FrameList frames;
  assembler_.AddFragment(frames, static_cast<int>(header.keyFrames), static_cast<int>(header.sinceKey),
                         static_cast<int>(header.frameLength), static_cast<int>(header.offset),
                         data + kFragmentHeader, length - kFragmentHeader);
  for (const auto& frame : frames) {
    ++frames_;
    canvas_.Push(frame.first.get(), frame.second);
  }
}

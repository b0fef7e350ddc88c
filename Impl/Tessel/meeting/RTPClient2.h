// A media link of a meeting over the socket library: up to two reconnecting channels, each sent
// the registration packet when it connects and again whenever it comes back. The meeting client
// hears of a loss only when the last channel is lost, and of a return when the first is back.
#pragma once

#include <vector>

#include "Tessel/meeting/McuClient2.h"

namespace MEET {

class RTPClient2 : public LinkClient::ILogic, public IClientInterface {
 public:
  explicit RTPClient2(IClientCallback* callback);
  ~RTPClient2() override;
  RTPClient2(const RTPClient2&) = delete;
  RTPClient2& operator=(const RTPClient2&) = delete;

  // A channel per endpoint with an address and a port; an endpoint's second port selects the
  // stream over UDP. True when at least one channel connected.
  bool Connect(const Netlib::SocketAddress& first, const Netlib::SocketAddress& second, const char* registration,
               int registrationLen);
  using IClientInterface::Connect;
  void Disconnect() override;
  // Datagram sends (media) on every channel; Send2 the reliable ones (control, messages).
  int Send(LinkBuffer buffer, int length) override;
  int Send2(LinkBuffer buffer, int length) override;
  void LogStats(const wchar_t* label) override;

  void ON_RecvData(void* context, const char* data, int len, LinkClient* client) override;
  void ON_ConnectClosed(void* context, LinkClient* client) override;
  void ON_ReConnected(void* context, LinkClient* client) override;

  LinkClient* Channel(int index) const { return index == 1 ? channel1_ : channel2_; }

 private:
  LinkClient* Open(const Netlib::SocketAddress& endpoint, const wchar_t* name);
  // A small id of the link for its log lines.
  int LogId() const { return static_cast<int>(reinterpret_cast<uintptr_t>(this) & 0x7FFFFFFF); }

  uint8_t connected_ = 0;
  LinkClient* channel1_ = nullptr;
  LinkClient* channel2_ = nullptr;
  IClientCallback* callback_;
  volatile LONG liveChannels_ = 0;
  std::vector<char> registration_;
};

}  // namespace MEET

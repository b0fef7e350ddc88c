// The control link of a meeting over the socket library: one reconnecting client. Losses soon
// after a (re)connect are counted process-wide; more than five of them switch the TCP socket
// type that later links use and report that the link gave up (state 2, then 0).
#pragma once

#include <atomic>
#include <cstdint>

#include "Tessel/meeting/BaseClient.h"
#include "Tessel/meeting/ClientCallback.h"
#include "Tessel/meeting/ClientInterface.h"

namespace MEET {

typedef TemplateBase::CBaseClient<tClientNull> LinkClient;

class McuClient2 : public LinkClient::ILogic, public IClientInterface {
 public:
  explicit McuClient2(IClientCallback* callback);
  ~McuClient2() override;
  McuClient2(const McuClient2&) = delete;
  McuClient2& operator=(const McuClient2&) = delete;

  // To first when it has a port, else to second.
  bool Connect(const Netlib::SocketAddress& first, const Netlib::SocketAddress& second) override;
  void Disconnect() override;
  // Sends nothing: the meeting client's frames go by Send2.
  int Send(LinkBuffer buffer, int length) override;
  int Send2(LinkBuffer buffer, int length) override;
  void LogStats(const wchar_t* label) override;

  void ON_RecvData(void* context, const char* data, int len, LinkClient* client) override;
  void ON_ConnectClosed(void* context, LinkClient* client) override;
  void ON_ReConnected(void* context, LinkClient* client) override;

  // Process-wide: true gives new links the second TCP type (9), false the first (1).
  static bool BlockMode();
  static int QuickFailures();
  // The core's statistics switch, which LogStats obeys on every link.
  static void SetStatsSwitch(bool on);
  static bool StatsSwitch();
  int SocketType() const { return client_->SocketType(); }

 private:
  LinkClient* client_;
  // The worker's callbacks read and write them, as the owner's thread does.
  std::atomic<uint8_t> connected_{0};
  IClientCallback* callback_;
  std::atomic<int64_t> connectTime_{0};
};

// Logs one statistics line of the client, when it gives one, under label.
void LogClientStats(LinkClient* client, const char* name, const wchar_t* label);

}  // namespace MEET

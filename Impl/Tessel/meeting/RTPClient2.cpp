#include "Tessel/meeting/RTPClient2.h"

#include <string>

#include "Common/LogHelper.h"
#include "Common/com/ComManager.h"
#include "Platform/kernel/Sync.h"

namespace MEET {

RTPClient2::RTPClient2(IClientCallback* callback) : callback_(callback) {}

RTPClient2::~RTPClient2() { Disconnect(); }

LinkClient* RTPClient2::Open(const Netlib::SocketAddress& endpoint, const wchar_t* name) {
  if (endpoint.NetAddress() == 0 || endpoint.NetPort() == 0) return nullptr;
  const int type = endpoint.SecondPort() != 0 ? CCom_Manager::kStreamOverUdp
                   : McuClient2::BlockMode()  ? CCom_Manager::kTcpClient2
                                              : CCom_Manager::kTcpClient;
  const std::string text = endpoint.ToString();
  CLogHelper::Log(8, L"RTPClient2::Connect", L"%ls %hs  comtype=%d", name, text.c_str(), type);
  LinkClient* client = new LinkClient(type);
  if (!client->Connect(endpoint.NetAddress(), endpoint.NetPort(), this, 1024)) {
    CLogHelper::Log(1, L"RTPClient2::Connect", L"%ls %hs failed, ec=%d", name, text.c_str(),
                    CCom_Manager::ST_GetSavedError());
    delete client;
    return nullptr;
  }
  CLogHelper::Log(8, L"RTPClient2::Connect", L"%ls %hs  comtype=%d connect succeed", name, text.c_str(), type);
  InterlockedIncrement(&liveChannels_);
  return client;
}

bool RTPClient2::Connect(const Netlib::SocketAddress& first, const Netlib::SocketAddress& second,
                         const char* registration, int registrationLen) {
  if (connected_) return false;
  CLogHelper::Log(8, L"RTPClient2::Connect", L"connect ...");
  liveChannels_ = 0;
  registration_.clear();
  if (registration && registrationLen > 0) registration_.assign(registration, registration + registrationLen);
  remote_ = first;
  channel1_ = Open(first, L"channel1");
  channel2_ = Open(second, L"channel2");
  if (liveChannels_ <= 0) {
    CLogHelper::Log(8, L"RTPClient2::Connect", L"connect failed");
    return false;
  }
  CLogHelper::Log(8, L"RTPClient2::Connect", L"connect success");
  connected_ = 1;
  for (LinkClient* channel : {channel1_, channel2_}) {
    if (channel && !registration_.empty()) channel->TCPSend(registration_.data(), static_cast<int>(registration_.size()));
  }
  return true;
}

void RTPClient2::Disconnect() {
  if (!connected_) return;
  CLogHelper::Log(8, L"RTPClient2::Disconnect", L"close ...");
  connected_ = 0;
  for (LinkClient** channel : {&channel1_, &channel2_}) {
    if (!*channel) continue;
    (*channel)->Stop();
    delete *channel;
    *channel = nullptr;
  }
  registration_.clear();
  CLogHelper::Log(8, L"RTPClient2::Disconnect", L"complete");
}

int RTPClient2::Send(LinkBuffer buffer, int length) {
  if (!connected_) return 0;
  int result = 0;
  for (LinkClient* channel : {channel1_, channel2_}) {
    if (channel) result = channel->UDPSend(buffer.get(), length);
  }
  return result;
}

int RTPClient2::Send2(LinkBuffer buffer, int length) {
  if (!connected_) return 0;
  int result = 0;
  for (LinkClient* channel : {channel1_, channel2_}) {
    if (channel) result = channel->TCPSend(buffer.get(), length);
  }
  return result;
}

void RTPClient2::ON_RecvData(void* /*context*/, const char* data, int len, LinkClient* /*client*/) {
  callback_->OnLinkData(data, len, this);
}

void RTPClient2::ON_ConnectClosed(void* /*context*/, LinkClient* /*client*/) {
  CLogHelper::Log(2, L"RTPClient2::ON_ConnectClosed", L"object=%d, counter = %d", LogId(),
                  static_cast<int>(liveChannels_));
  if (InterlockedDecrement(&liveChannels_) != 0) return;
  CLogHelper::Log(2, L"RTPClient2::ON_ConnectClosed", L"object=%d, notify closed", LogId());
  callback_->OnLinkState(IClientCallback::kLost, this);
}

void RTPClient2::ON_ReConnected(void* /*context*/, LinkClient* client) {
  if (!registration_.empty()) client->TCPSend(registration_.data(), static_cast<int>(registration_.size()));
  CLogHelper::Log(2, L"RTPClient2::ON_ReConnected", L"object=%d, counter = %d", LogId(),
                  static_cast<int>(liveChannels_));
  if (InterlockedIncrement(&liveChannels_) != 1) return;
  CLogHelper::Log(2, L"RTPClient2::ON_ReConnected", L"object=%d, notify reconnected", LogId());
  callback_->OnLinkState(IClientCallback::kBack, this);
}

void RTPClient2::LogStats(const wchar_t* label) {
  if (!connected_) return;
  LogClientStats(channel1_, "RTPClient2-c1", label);
  LogClientStats(channel2_, "RTPClient2-c2", label);
}

}  // namespace MEET

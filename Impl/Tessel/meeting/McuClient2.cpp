#include "Tessel/meeting/McuClient2.h"

#include <atomic>
#include <string>

#include "Common/LogHelper.h"
#include "Common/com/ComManager.h"

namespace MEET {
namespace {

// Shared by the links of a process, each on its own worker.
std::atomic<bool> g_blockMode{true};
std::atomic<int> g_quickFailures{0};
std::atomic<bool> g_statsOn{false};

constexpr int kQuickLossSeconds = 10;
constexpr int kMostQuickLosses = 5;
constexpr int kSteadySeconds = 20;

}  // namespace

bool McuClient2::BlockMode() { return g_blockMode; }
int McuClient2::QuickFailures() { return g_quickFailures; }
void McuClient2::SetStatsSwitch(bool on) { g_statsOn = on; }
bool McuClient2::StatsSwitch() { return g_statsOn; }

McuClient2::McuClient2(IClientCallback* callback)
    : client_(new LinkClient(g_blockMode ? CCom_Manager::kTcpClient2 : CCom_Manager::kTcpClient)),
      callback_(callback) {
  CLogHelper::Log(8, L"McuClient2", L"comm type= %d", client_->SocketType());
}

McuClient2::~McuClient2() {
  Disconnect();
  delete client_;
}

bool McuClient2::Connect(const Netlib::SocketAddress& first, const Netlib::SocketAddress& second) {
  if (connected_) return false;
  const Netlib::SocketAddress& endpoint = first.NetPort() != 0 ? first : second;
  remote_ = endpoint;
  const std::string text = endpoint.ToString();
  CLogHelper::Log(8, L"McuClient2::Connect", L"%hs ...", text.c_str());
  if (!client_->Connect(endpoint.NetAddress(), endpoint.NetPort(), this, 1024)) {
    CLogHelper::Log(1, L"McuClient2::Connect", L"%hs failed, ec=%d", text.c_str(), CCom_Manager::ST_GetSavedError());
    return false;
  }
  connectTime_ = TemplateBase::LinkSeconds();
  connected_ = 1;
  CLogHelper::Log(8, L"McuClient2::Connect", L"%hs succeed", text.c_str());
  return true;
}

void McuClient2::Disconnect() {
  if (!connected_) return;
  CLogHelper::Log(8, L"McuClient2::Disconnect", L" close ...");
  if (connectTime_ && TemplateBase::LinkSeconds() - connectTime_ > kSteadySeconds) g_quickFailures = 0;
  connectTime_ = 0;
  connected_ = 0;
  client_->Stop();
  CLogHelper::Log(8, L"McuClient2::Disconnect", L"complete");
}

int McuClient2::Send(LinkBuffer /*buffer*/, int /*length*/) { return 0; }

int McuClient2::Send2(LinkBuffer buffer, int length) {
  if (!connected_) return 0;
  return client_->TCPSend(buffer.get(), length);
}

void McuClient2::ON_RecvData(void* /*context*/, const char* data, int len, LinkClient* /*client*/) {
  if (connected_) callback_->OnLinkData(data, len, this);
}

void McuClient2::ON_ConnectClosed(void* /*context*/, LinkClient* /*client*/) {
  if (!connected_) return;
  CLogHelper::Log(2, L"McuClient2::ON_ConnectClosed", L"");
  if (connectTime_ && TemplateBase::LinkSeconds() - connectTime_ < kQuickLossSeconds && ++g_quickFailures > kMostQuickLosses) {
    const bool blockMode = !g_blockMode.load();
    g_blockMode = blockMode;
    CLogHelper::Log(2, L"McuClient2::ON_ConnectClosed", L"block mode changed, new mode = %d", blockMode ? 1 : 0);
    // The link gives up its transport: it does not come back by itself and join again.
    client_->GiveUp();
    callback_->OnLinkState(IClientCallback::kGaveUp, this);
    g_quickFailures = 0;
  }
  callback_->OnLinkState(IClientCallback::kLost, this);
}

void McuClient2::ON_ReConnected(void* /*context*/, LinkClient* /*client*/) {
  if (!connected_) return;
  connectTime_ = TemplateBase::LinkSeconds();
  connected_ = 1;
  CLogHelper::Log(2, L"McuClient2::ON_ReConnected", L"");
  callback_->OnLinkState(IClientCallback::kBack, this);
}

void McuClient2::LogStats(const wchar_t* label) {
  if (connected_) LogClientStats(client_, "McuClient2", label);
}

void LogClientStats(LinkClient* client, const char* name, const wchar_t* label) {
  if (!client || !McuClient2::StatsSwitch()) return;
  char line[1024];
  if (client->GetStats(name, line)) CLogHelper::Log(2, label, L"%hs", line);
}

}  // namespace MEET

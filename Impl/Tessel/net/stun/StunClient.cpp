#include "Tessel/net/stun/StunClient.h"

#include "Common/LogHelper.h"
#include "Platform/kernel/Clock.h"

namespace STUN {
namespace {

constexpr int kTrace = 8;

typedef StunSenderTask<Netlib::UdpSendTask> SenderTask;

// The references a member task holds (pending executions); it is never deleted by them.
LONG PendingRuns(Netlib::TaskBase& task) {
  const LONG held = task.AddRef() - 1;
  task.Release();
  return held;
}

}  // namespace

StunClient::StunClient(int ownId, int peerId, int role, StateCallback onState, SendResultCallback onSent,
                       DataCallback onData)
    : session_(ownId, peerId, role, std::move(onState), std::move(onSent), std::move(onData), *this) {
  CLogHelper::Log(kTrace, L"StunClient::StunClient()", L"______________CREATE_____________");
}

StunClient::~StunClient() {
  Close();
  CLogHelper::Log(kTrace, L"StunClient::~StunClient()", L"_____________DESTORY____________");
}

bool StunClient::JoinSession(Netlib::SocketAddress* local, const Netlib::SocketAddress& server, int session,
                             uint32_t peerLanAddress) {
  Close();  // a second join starts over on a new socket
  const SOCKET s = NetHelper::CreateUdpSocket(local);
  if (s == INVALID_SOCKET) return false;
  Attach(
      s, [this](Netlib::UdpSendTask* task) { OnSent(task); },
      [this](Netlib::UdpRecvTask* task, const Netlib::SocketAddress& from, const char* data, int length) {
        OnRecv(task, from, data, length);
      });
  session_.Join(*local, server, session, peerLanAddress);
  heartbeat_ = std::make_unique<Heartbeat>();
  heartbeat_->SetCallback([this] { session_.OnTimerTask(); });
  heartbeat_->Execute(0);
  return true;
}

void StunClient::OnRecv(Netlib::UdpRecvTask* task, const Netlib::SocketAddress& from, const char* data,
                        int length) {
  if (task->GetError() != 0) {
    session_.OnReceiveError(static_cast<int>(GetSocket()), task->GetError());
    return;
  }
  session_.OnDatagram(from, reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(length));
}

void StunClient::OnSent(Netlib::UdpSendTask* task) {
  SenderTask* sender = static_cast<SenderTask*>(task);
  SentReport report;
  report.id = sender->id;
  report.error = sender->GetError();
  report.done = sender->completions;
  report.limit = sender->limit;
  if (session_.OnSent(report)) sender->Cancel();
}

int StunClient::SendData(const void* data, int length) { return session_.SendData(data, length, kModePlain); }

int StunClient::SendDataAcked(const void* data, int length) {
  return session_.SendData(data, length, kModeReliable);
}

int StunClient::SendDatagram(const Endpoint& to, const Netlib::Buffer& datagram, const SendStarting& starting) {
  return SendTo(to, Netlib::BufferList{datagram}, starting);
}

void StunClient::PaceBurst() { Sleep(1); }

void StunClient::StopHeartbeat() {
  if (!heartbeat_) return;
  heartbeat_->Cancel();
  // The cancelled run waiting for the next tick is let go there.
  while (PendingRuns(*heartbeat_) > 0) Sleep(1);
  heartbeat_.reset();
}

int StunClient::Close() {
  StopHeartbeat();
  const SOCKET s = socket_.exchange(INVALID_SOCKET);
  if (s != INVALID_SOCKET) NetHelper::CloseSocket(s, false);
  while (GetOutstanding() > 0) Sleep(1);
  session_.ForgetTasks();
  return 0;
}

}  // namespace STUN

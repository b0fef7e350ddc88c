// The messenger protocol on loopback against plain sockets: a reliable record sent and
// acknowledged (by the messenger test server, and by a second transport), many in flight, and a
// chunked transfer of 1 MiB against its stop-and-wait bound and against TCP.
#include <boost/shared_ptr.hpp>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "RawLoopback.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/msgr/MsgrNetFixture.h"
#include "Tessel/net/msgr/MsgrTraffic.h"
#include "support/BenchHarness.h"

namespace {

using MSGR::MsgrData;
using Netlib::SocketAddress;
using TestServers::MessengerServer;

constexpr size_t kTransferBytes = 1024 * 1024;

// Transfers sent whole and those the receiver then delivered, over the program's run.
int g_transfers = 0;
int g_delivered = 0;

// One user: the traffic on a UDP transport, counting the records it delivers by type.
class Client : public MsgrTrafficLink {
 public:
  Client(int user, MessengerServer& server) {
    net_.reset(new MSGR::MsgrUdp(traffic_.ReceiveCallback(), traffic_.TimeoutCallback(), traffic_.ErrorCallback()));
    const SOCKET s = MsgrNetTest::AttachTo(*net_, MsgrNetTest::Link::Udp, server);
    NetHelper::GetLocalAddress(s, &address_);
    traffic_.SetTransport(net_);
    traffic_.SetUserId(user);
    traffic_.SetServer(server.UdpAddress());
    traffic_.SetTransferLimit(4 * kTransferBytes);
  }
  ~Client() {
    net_->Close();
    traffic_.SetTransport(nullptr);
  }

  // Waits until `type` has been posted `n` times since the last Take of it, then forgets them.
  bool Take(int type, int n = 1, int timeoutMs = 10000) {
    std::unique_lock<std::mutex> hold(lock_);
    awaited_ = {type, n};
    const bool got =
        arrived_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return counts_[type] >= n; });
    awaited_ = {0, 0};
    counts_[type] -= got ? n : counts_[type];
    return got;
  }

  MsgrTraffic& Traffic() { return traffic_; }
  SocketAddress Address() const { return address_; }

 private:
  void Deliver(const boost::shared_ptr<SmartData::IData>& record) override {
    const int type = record->GetType();
    bool complete;
    {
      std::lock_guard<std::mutex> hold(lock_);
      complete = ++counts_[type] == awaited_.second && type == awaited_.first;
    }
    // Only the record that completes the awaited count wakes the waiter, as the raw side's
    // receiver is not woken for datagrams it has not asked for yet; woken after the lock is let
    // go, so that it does not wake only to wait for the lock.
    if (complete) arrived_.notify_all();
  }
  void ReportError(int) override {}
  void ReportTimeout(int) override {}
  bool IsOnline() override { return true; }

  std::mutex lock_;
  std::condition_variable arrived_;
  std::map<int, int> counts_;
  std::pair<int, int> awaited_{0, 0};  // the type and count Take waits for
  MsgrTraffic traffic_{*this};
  boost::shared_ptr<MSGR::MsgrNet> net_;
  SocketAddress address_;
};

// Winsock, the engine on the system clock, the server and two users, for the whole program.
struct World {
  World() {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(4);
    server = std::make_unique<MessengerServer>();
    server->SetKeepTraffic(false);
    a = std::make_unique<Client>(1, *server);
    b = std::make_unique<Client>(2, *server);
  }
  std::unique_ptr<MessengerServer> server;
  std::unique_ptr<Client> a, b;
};

World& TheWorld() {
  static World* world = [] {
    auto* made = new World;
    Bench::AtEnd([made] {
      if (g_transfers > g_delivered) {
        Bench::Note("chunked: the receiver delivered " + std::to_string(g_delivered) + " of " +
                    std::to_string(g_transfers) + " transfers whose every chunk it had acknowledged");
      }
      delete made;
      Netlib::TaskEngine::Instance().Stop();
      WSACleanup();
    });
    return made;
  }();
  return *world;
}

const int kAck = MSGR::SendAckT<MsgrData>::kType;

MSGR::ChatMessageT<MsgrData> Chat() {
  MSGR::ChatMessageT<MsgrData> chat;
  chat.sender = 1;
  chat.body = L"<msg><font>Arial</font><text>See you at the meeting at ten.</text></msg>";
  return chat;
}

size_t DatagramSize(const MsgrData& record) { return MsgrData::kHeaderSize + record.GetSize(); }

// Sends `n` chat records from A, to the server or straight to B, and waits for every ack.
void SendAcked(benchmark::State& st, bool toServer, int n) {
  World& w = TheWorld();
  for (auto _ : st) {
    for (int i = 0; i < n; ++i) {
      auto chat = Chat();
      if (toServer) {
        w.a->Traffic().SendToServer(w.server->Id(), chat);
      } else {
        FillMsgrHeaderTo(MSGR::kMsgrReliable, 1, 2, w.b->Address(), &chat);
        w.a->Traffic().SendData(w.b->Address(), chat);
      }
    }
    if (!w.a->Take(kAck, n)) return st.SkipWithError("an acknowledgement did not come");
  }
  st.SetItemsProcessed(st.iterations() * n);
}

void RawPingPong(benchmark::State& st, size_t size, size_t reply, int n) {
  Bench::RawUdpEcho echo(reply);
  for (auto _ : st) {
    if (!echo.PingPong(size, n)) return st.SkipWithError("a datagram was lost");
  }
  st.SetItemsProcessed(st.iterations() * n);
}

// Timed until the sender has the last chunk acknowledged; whether the receiver then delivers the
// record is counted apart, so a lost transfer shows in the notes instead of stopping the figure.
void ChunkedTransfer(benchmark::State& st) {
  World& w = TheWorld();
  MSGR::BinaryDataT<MsgrData> record;
  record.data.assign(kTransferBytes - 4, 5);
  const int binary = MSGR::BinaryDataT<MsgrData>::kType;
  const int chunks = (record.GetSize() + MsgrData::kHeaderSize + MsgrTraffic::kChunkSize - 1) / MsgrTraffic::kChunkSize;
  for (auto _ : st) {
    FillMsgrHeaderTo(MSGR::kMsgrReliable, 1, 2, w.b->Address(), &record);
    w.a->Traffic().SendData(w.b->Address(), record);
    if (!w.a->Take(kAck, chunks)) return st.SkipWithError("the transfer stopped");
    st.PauseTiming();
    ++g_transfers;
    if (w.b->Take(binary, 1, 2000)) ++g_delivered;
    st.ResumeTiming();
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * kTransferBytes));
}

// One chunk's datagram per loopback round trip, as many as the transfer has.
void StopAndWait(benchmark::State& st) {
  const size_t chunk = MsgrTraffic::kChunkSize;
  Bench::RawUdpEcho echo(MsgrData::kHeaderSize);
  for (auto _ : st) {
    for (size_t sent = 0; sent < kTransferBytes; sent += chunk) {
      if (!echo.PingPong(MsgrData::kHeaderSize + chunk)) return st.SkipWithError("a datagram was lost");
    }
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * kTransferBytes));
}

void RawTcp(benchmark::State& st) {
  Bench::RawTcpSink sink;
  for (auto _ : st) {
    if (!sink.Transfer(kTransferBytes)) return st.SkipWithError("the transfer stopped");
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * kTransferBytes));
}

void RegisterMeasures() {
  const size_t size = DatagramSize(Chat());
  const size_t ack = MsgrData::kHeaderSize;
  const Bench::Goal twice{Bench::Goal::AtMost, 2.0};
  Bench::Add({"msgr_ack_via_server", [](benchmark::State& st) { SendAcked(st, true, 1); },
              [=](benchmark::State& st) { RawPingPong(st, size, ack, 1); }, "us", twice});
  Bench::Add({"msgr_ack_peer_to_peer", [](benchmark::State& st) { SendAcked(st, false, 1); },
              [=](benchmark::State& st) { RawPingPong(st, size, ack, 1); }, "us", twice});
  for (const int inFlight : {32, 64}) {
    Bench::Add({"msgr_ack_" + std::to_string(inFlight) + "_in_flight",
                [=](benchmark::State& st) { SendAcked(st, true, inFlight); },
                [=](benchmark::State& st) { RawPingPong(st, size, ack, inFlight); }, "/s",
                {Bench::Goal::AtLeast, 0.5}});
  }
  Bench::Add({"chunked_1MiB_vs_stop_and_wait", ChunkedTransfer, StopAndWait, "MB/s", {Bench::Goal::AtLeast, 0.8}, 2});
  Bench::Add({"chunked_1MiB_vs_tcp", ChunkedTransfer, RawTcp, "MB/s", {}, 2});
  Bench::Note("messenger: a chat record of " + std::to_string(size) + " bytes answered by a " + std::to_string(ack) +
              "-byte acknowledgement; the raw side echoes the same sizes between two plain UDP sockets");
  Bench::Note("chunked: 1 MiB peer to peer in " + std::to_string(MsgrTraffic::kChunkSize) +
              "-byte chunks, each waiting for its acknowledgement; the bound is one such round trip per chunk");
}

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv, "Messenger", RegisterMeasures); }

// Chunked transfers end to end: the traffic on two real UDP transports, the engine's full
// worker pool handling their datagrams at once, and a link between them that delays and reorders.

#include <gtest/gtest.h>

#include <atomic>
#include <boost/make_shared.hpp>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/winsock/Winsock.h"
#include "ShufflingLink.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/msgr/MsgrTraffic.h"
#include "Tessel/net/msgr/MsgrUdp.h"
#include "support/TestSupport.h"

namespace {

using MSGR::MsgrData;
using Netlib::SocketAddress;
using Record = MSGR::BinaryDataT<MsgrData>;

constexpr int kWorkers = 32;
constexpr int kTransfers = 50;
constexpr size_t kTransferBytes = 1024 * 1024;

// The bytes of transfer `n`: told apart from every other transfer's at every offset.
std::vector<uint8_t> Payload(int n) {
  std::vector<uint8_t> bytes(kTransferBytes - 8);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 31 + n * 7 + (i >> 10)) & 0xFF);
  return bytes;
}

// One client: the traffic on a UDP transport of its own, online, keeping what arrives.
class Peer : public MsgrTrafficLink {
 public:
  explicit Peer(int user) {
    net_ = boost::make_shared<MSGR::MsgrUdp>(traffic_.ReceiveCallback(), traffic_.TimeoutCallback(),
                                             traffic_.ErrorCallback());
    address_ = SocketAddress(0x7F000001, 0);
    const SOCKET s = NetHelper::CreateUdpSocket(&address_);
    EXPECT_NE(s, INVALID_SOCKET);
    net_->Attach(s);
    traffic_.SetTransport(net_);
    traffic_.SetUserId(user);
  }

  // The transport first, so that no callback reaches the traffic while it goes. Closing polls its
  // tasks with Sleep(1), which waits on the manual clock: it moves meanwhile.
  void Close(Platform::ManualClock& clock) {
    std::atomic<bool> done{false};
    std::thread closer([&] {
      net_->Close();
      done = true;
    });
    while (!done) {
      clock.Advance(1);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    closer.join();
    traffic_.SetTransport(nullptr);
  }

  void Send(const SocketAddress& to, int target, int n) {
    Record record;
    record.value1 = n;
    record.data = Payload(n);
    FillMsgrHeaderTo(MSGR::kMsgrReliable, traffic_.GetUserId(), target, to, &record);
    EXPECT_NE(traffic_.SendData(to, record), 0);
  }

  std::vector<boost::shared_ptr<Record>> Arrived() {
    std::lock_guard<std::mutex> hold(lock_);
    return arrived_;
  }
  size_t ArrivedCount() {
    std::lock_guard<std::mutex> hold(lock_);
    return arrived_.size();
  }
  size_t Timeouts() {
    std::lock_guard<std::mutex> hold(lock_);
    return timeouts_;
  }

  SocketAddress Address() const { return address_; }
  MsgrTraffic& Traffic() { return traffic_; }

 private:
  void Deliver(const boost::shared_ptr<SmartData::IData>& e) override {
    std::lock_guard<std::mutex> hold(lock_);
    if (auto record = boost::dynamic_pointer_cast<Record>(e)) arrived_.push_back(record);
  }
  void ReportError(int) override {}
  void ReportTimeout(int) override {
    std::lock_guard<std::mutex> hold(lock_);
    ++timeouts_;
  }
  bool IsOnline() override { return true; }

  std::mutex lock_;
  std::vector<boost::shared_ptr<Record>> arrived_;
  size_t timeouts_ = 0;
  MsgrTraffic traffic_{*this};
  boost::shared_ptr<MSGR::MsgrNet> net_;
  SocketAddress address_;
};

// Winsock and the engine with its whole worker pool, around everything else of a test.
struct Engine {
  Engine() {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(kWorkers);
  }
  ~Engine() {
    Netlib::TaskEngine::Instance().Stop();
    WSACleanup();
  }
};

class ChunkedTransferOrder : public ::testing::Test {
 protected:
  ~ChunkedTransferOrder() override {
    a_.Close(clock_);
    b_.Close(clock_);
  }

  // Each transfer once, every byte in place.
  static void ExpectWholeAndOnce(const std::vector<boost::shared_ptr<Record>>& arrived, const std::set<int>& sent) {
    std::multiset<int> seen;
    for (const auto& record : arrived) {
      seen.insert(record->value1);
      EXPECT_TRUE(record->data == Payload(record->value1)) << "transfer " << record->value1 << " arrived damaged";
    }
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()), sent);
    EXPECT_EQ(seen.size(), sent.size());
  }

  // Nothing on this clock moves during a transfer: no re-send covers for a lost chunk.
  Engine engine_;
  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  Peer a_{1};
  Peer b_{2};
};

TEST_F(ChunkedTransferOrder, FiftyLargeTransfersThroughAReorderingLinkArriveWholeAndOnce) {
  ShufflingLink link(a_.Address(), b_.Address(), 300, 66);
  std::set<int> toB, toA;
  for (int n = 0; n < kTransfers; ++n) {
    if (n % 2 == 0) {
      a_.Send(link.Front(), 2, n);
      toB.insert(n);
    } else {
      b_.Send(link.Back(), 1, n);
      toA.insert(n);
    }
  }
  const bool all = TestEnv::WaitFor([&] { return b_.ArrivedCount() >= toB.size() && a_.ArrivedCount() >= toA.size(); },
                                    60000);
  EXPECT_TRUE(all) << "arrived at b: " << b_.ArrivedCount() << " of " << toB.size() << ", at a: " << a_.ArrivedCount()
                   << " of " << toA.size() << " dropped " << a_.Traffic().Quota().Dropped() << "/" << b_.Traffic().Quota().Dropped();
  // Every sender has seen its last acknowledgement too.
  EXPECT_TRUE(TestEnv::WaitFor([&] {
    return a_.Traffic().SendTrackers().Size() == 0 && b_.Traffic().SendTrackers().Size() == 0;
  }));
  ExpectWholeAndOnce(b_.Arrived(), toB);
  ExpectWholeAndOnce(a_.Arrived(), toA);
  EXPECT_EQ(a_.Traffic().RecvTrackers().Size(), 0u);
  EXPECT_EQ(b_.Traffic().RecvTrackers().Size(), 0u);
  EXPECT_EQ(a_.Timeouts() + b_.Timeouts(), 0u);
}

}  // namespace

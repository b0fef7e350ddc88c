// Two clients on their own UDP sockets meeting through the NAT-traversal test server on loopback,
// with the engine and every protocol timer on the manual clock, which a pump moves on.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Tessel/db/RecordedLog.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/stun/StunClient.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "servers/stun/StunServer.h"
#include "support/TestSupport.h"

namespace {

using Netlib::SocketAddress;
using StateChange = std::tuple<int, int, int>;

class StunClientLink : public ::testing::Test {
 protected:
  struct Side {
    explicit Side(int own, int peer, int role)
        : client(own, peer, role, [this](int o, int n, int r) { Note(states, StateChange(o, n, r)); },
                 [this](int seq, int err) { Note(results, std::make_pair(seq, err)); },
                 [this](const void* d, int n) {
                   const uint8_t* b = static_cast<const uint8_t*>(d);
                   Note(data, std::vector<uint8_t>(b, b + n));
                 }) {}
    template <class T, class V>
    void Note(T& list, V value) {
      std::lock_guard<std::mutex> hold(lock);
      list.push_back(std::move(value));
    }
    template <class T>
    T Copy(const T& list) {
      std::lock_guard<std::mutex> hold(lock);
      return list;
    }
    bool Reached(int state) {
      std::lock_guard<std::mutex> hold(lock);
      return !states.empty() && std::get<1>(states.back()) == state;
    }

    std::mutex lock;
    std::vector<StateChange> states;
    std::vector<std::pair<int, int>> results;
    std::vector<std::vector<uint8_t>> data;
    STUN::StunClient client;
  };

  void SetUp() override {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(4);
    pump_ = std::thread([this] {
      while (!stop_) {
        clock_.Advance(step_.load());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  void TearDown() override {
    a_.reset();
    b_.reset();
    stop_ = true;
    pump_.join();
    Netlib::TaskEngine::Instance().Stop();
  }

  void Start(const TestServers::StunServer::Options& options, uint32_t lan = 0) {
    server_ = std::make_unique<TestServers::StunServer>(options);
    a_ = std::make_unique<Side>(1001, 2002, 1);
    b_ = std::make_unique<Side>(2002, 1001, 2);
    for (Side* s : {a_.get(), b_.get()}) {
      SocketAddress& local = s == a_.get() ? localA_ : localB_;
      ASSERT_TRUE(s->client.JoinSession(&local, server_->Address(), 55, lan));
      EXPECT_NE(local.NetPort(), 0);
    }
    joined_ = clock_.NowMs();
  }
  bool BothConnected() {
    return TestEnv::WaitFor([&] { return a_->Reached(STUN::STUN_HOLE) && b_->Reached(STUN::STUN_HOLE); });
  }
  // Both sides' state changes (old, new, reason) and the manual time since the joins.
  std::string History() {
    std::ostringstream out;
    out << "after " << clock_.NowMs() - joined_ << " ms:";
    for (Side* s : {a_.get(), b_.get()}) {
      out << "\n  " << s->client.State() << " <-";
      for (const StateChange& c : s->Copy(s->states)) {
        out << " (" << std::get<0>(c) << "," << std::get<1>(c) << "," << std::get<2>(c) << ")";
      }
    }
    return out.str();
  }
  bool Passed(const std::vector<StateChange>& states, int state) {
    for (const StateChange& c : states) {
      if (std::get<1>(c) == state) return true;
    }
    return false;
  }
  // Sends from one side to the other and waits until it arrived.
  void Exchange(Side& from, Side& to, bool acked) {
    const std::vector<uint8_t> payload = {1, 2, 3, 4, 5};
    const size_t before = to.Copy(to.data).size();
    const int id = acked ? from.client.SendDataAcked(payload.data(), 5) : from.client.SendData(payload.data(), 5);
    EXPECT_NE(id, 0);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return to.Copy(to.data).size() > before; }));
    EXPECT_EQ(to.Copy(to.data).back(), payload);
    if (!acked) return;
    EXPECT_TRUE(TestEnv::WaitFor([&] {
      for (const auto& r : from.Copy(from.results)) {
        if (r == std::make_pair(id, 0)) return true;
      }
      return false;
    }));
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  // Slow enough that a loaded machine still answers within the protocol's time-outs.
  std::atomic<uint64_t> step_{2};
  std::atomic<bool> stop_{false};
  std::thread pump_;
  uint64_t joined_ = 0;
  std::unique_ptr<TestServers::StunServer> server_;
  std::unique_ptr<Side> a_, b_;
  SocketAddress localA_, localB_;
};

TEST_F(StunClientLink, TwoClientsConnectDirectlyThroughTheServer) {
  Start({});
  ASSERT_TRUE(BothConnected()) << History();
  EXPECT_LT(clock_.NowMs() - joined_, 10000u);
  for (Side* s : {a_.get(), b_.get()}) {
    const std::vector<StateChange> states = s->Copy(s->states);
    EXPECT_EQ(states.front(), StateChange(0, 1, 0));
    EXPECT_TRUE(Passed(states, STUN::STUN_SHAKE));
  }
  Exchange(*a_, *b_, false);
  Exchange(*b_, *a_, true);
  EXPECT_TRUE(server_->Relayed().empty());

  // The join left in mode 8 with its send task's id, and the server's acknowledgement named it.
  const std::vector<TestServers::StunServer::Datagram> received = server_->Received();
  ASSERT_FALSE(received.empty());
  const STUN::StunHeader join = received.front().Header();
  EXPECT_EQ(join.type, 7806);
  EXPECT_EQ(join.mode, STUN::kModeAcked);
  EXPECT_NE(join.sequence, 0u);
  Side& joiner = join.sender == 1001 ? *a_ : *b_;
  const auto results = joiner.Copy(joiner.results);
  EXPECT_NE(std::find(results.begin(), results.end(), std::make_pair(static_cast<int>(join.sequence), 0)),
            results.end());
}

TEST_F(StunClientLink, DroppedHandshakesFallBackToTheRelayAfterTenSeconds) {
  RecordedLog log;
  TestServers::StunServer::Options options;
  options.dropHandshakes = true;
  Start(options);
  ASSERT_TRUE(BothConnected()) << History();
  EXPECT_GE(clock_.NowMs() - joined_, 10000u);
  EXPECT_GT(server_->Swallowed(), 0);
  Exchange(*a_, *b_, true);
  Exchange(*b_, *a_, false);
  EXPECT_GE(server_->Relayed().size(), 3u);  // both payloads and the acknowledgement
  if (log.Loaded()) {
    const std::string text = "Shake Hand TimeOut turn to svr trans :peer=" + server_->Address().ToString();
    EXPECT_EQ(log.Find(L"StunClient::OnTimerTask()", Platform::Utf8ToWide(text)).size(), 2u);
  }
}

TEST_F(StunClientLink, OlderPairAnswerConnectsOverTheLanAddress) {
  TestServers::StunServer::Options options;
  options.answerPair = true;
  Start(options, SocketAddress(0x7F000001, 0).NetAddress());
  ASSERT_TRUE(BothConnected()) << History();
  for (Side* s : {a_.get(), b_.get()}) EXPECT_FALSE(Passed(s->Copy(s->states), STUN::STUN_SHAKE));
  Exchange(*a_, *b_, true);
}

TEST_F(StunClientLink, APeerThatGoesAwayLeavesDataUnacknowledgedAndThenIsLost) {
  Start({});
  ASSERT_TRUE(BothConnected()) << History();
  b_->client.Close();
  const std::vector<StateChange> closed = b_->Copy(b_->states);
  const uint8_t payload[2] = {9, 9};
  const int id = a_->client.SendDataAcked(payload, 2);
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    for (const auto& r : a_->Copy(a_->results)) {
      if (r == std::make_pair(id, STUN::kErrorUnacknowledged)) return true;
    }
    return false;
  }));
  step_ = 50;
  ASSERT_TRUE(TestEnv::WaitFor([&] { return a_->Reached(STUN::STUN_CLOSE); }));
  EXPECT_EQ(a_->Copy(a_->states).back(), StateChange(4, 0, 2));
  EXPECT_EQ(b_->Copy(b_->states), closed);  // no callback after Close
}

// Whatever a stranger sends to a call's socket, the call goes on.
using StunReceiveErrors = StunClientLink;

TEST_F(StunReceiveErrors, AnOversizeDatagramFromAStrangerLeavesTheSessionInItsState) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  Start({});
  ASSERT_TRUE(BothConnected()) << History();
  const int stranger = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(stranger, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(0x7F000001);
  to.sin_port = localA_.NetPort();
  const std::vector<char> big(5000, 'x');
  EXPECT_EQ(::sendto(stranger, static_cast<const void*>(big.data()), big.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 5000);
  ::close(stranger);
  EXPECT_TRUE(TestEnv::WaitFor([&] { return !log.Find(L"StunClient::OnRecv()", L"Error 10040").empty(); }));
  EXPECT_EQ(a_->client.State(), STUN::STUN_HOLE) << History();
  // The receives are still armed.
  Exchange(*b_, *a_, true);
}

}  // namespace

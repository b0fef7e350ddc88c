// What the messenger transport tests share: Winsock and the engine on the manual clock, the
// messenger test server, and a transport of either kind attached to it with its callbacks
// recorded.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/winsock/Winsock.h"
#include "Tessel/net/msgr/MsgrNet.h"
#include "Tessel/net/msgr/MsgrUdp.h"
#include "Tessel/net/msgr/MsgrUdt.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "servers/messenger/MessengerServer.h"
#include "support/TestSupport.h"

namespace MsgrNetTest {

enum class Link { Udp, Udt };

inline std::string LinkName(const ::testing::TestParamInfo<Link>& info) {
  return info.param == Link::Udp ? "Udp" : "Udt";
}

// Creates the socket the core would create for the link and attaches the transport to it.
inline SOCKET AttachTo(MSGR::MsgrNet& net, Link link, const TestServers::MessengerServer& server) {
  Netlib::SocketAddress local(0x7F000001, 0);
  const SOCKET s = link == Link::Udp ? NetHelper::CreateUdpSocket(&local)
                                     : NetHelper::CreateTcpAndConnect(&local, server.RelayAddress());
  if (s != INVALID_SOCKET) net.Attach(s);
  return s;
}

inline std::unique_ptr<MSGR::MsgrNet> MakeNet(Link link, MSGR::RecvCallback received, MSGR::TimeoutCallback timeout,
                                              MSGR::ErrorCallback error) {
  if (link == Link::Udp) return std::make_unique<MSGR::MsgrUdp>(received, timeout, error);
  return std::make_unique<MSGR::MsgrUdt>(received, timeout, error);
}

// True once the reliable send task `id` has completed `n` transmissions. Its wait for the next
// one starts from that completion, which runs on a worker: a test steps the timer only after it.
inline bool WaitTransmitted(LONG id, int n) {
  return TestEnv::WaitFor([&] {
    Netlib::TaskBase* task = Netlib::TaskEngine::Instance().FindTask(id);
    if (!task) return false;
    int done = 0;
    if (auto* udp = dynamic_cast<MSGR::MsgrSenderTask<Netlib::UdpSendTask>*>(task)) done = udp->completions;
    if (auto* udt = dynamic_cast<MSGR::MsgrSenderTask<Netlib::UdtSendTask>*>(task)) done = udt->completions;
    task->Release();
    return done >= n;
  });
}

// Winsock, the engine and the server, with the engine's timer stepped by hand.
class EngineFixture {
 public:
  EngineFixture() {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(4);
    EXPECT_TRUE(TestEnv::WaitFor([&] { return Netlib::TaskEngine::Instance().Ticks() > ticks_; }));
    ticks_ = Netlib::TaskEngine::Instance().Ticks();
  }
  ~EngineFixture() {
    Netlib::TaskEngine::Instance().Stop();
    WSACleanup();
  }
  // Lets the timer make `n` more one-second passes; each has ended when this returns.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(TestEnv::WaitFor([&] { return clock_.TimedWaiters() == 1; }));
      clock_.Advance(1000);
      ++ticks_;
      ASSERT_TRUE(TestEnv::WaitFor([&] { return Netlib::TaskEngine::Instance().Ticks() >= ticks_; }));
    }
  }

  // Runs `f` on another thread while the clock moves a millisecond at a time: closing a socket
  // polls its tasks with Sleep(1), which waits on this clock.
  void WhileAdvancing(const std::function<void()>& f) {
    std::atomic<bool> done{false};
    std::thread runner([&] {
      f();
      done = true;
    });
    while (!done) {
      clock_.Advance(1);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    runner.join();
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  LONG ticks_ = Netlib::TaskEngine::Instance().Ticks();
};

}  // namespace MsgrNetTest

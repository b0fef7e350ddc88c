#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Platform/kernel/Kernel.h"
#include "Tessel/net/root/RootClientSocket.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/net/engine/SocketAddress.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "servers/directory/DirectoryServer.h"
#include "support/TestSupport.h"

namespace {

using ROOT::RootData;
using TestServers::Fault;

class RootSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(2);
    ASSERT_TRUE(server_.Start());
    ROOT::GetUser3T<SmartData::IData> profile;
    profile.user_id = 501;
    profile.fullname = L"Ada Example";
    profile.moreinfo = L"<R/>";
    server_.AddUser(L"ada", L"0123456789abcdef0123456789abcdef", profile);
  }
  void TearDown() override {
    server_.Stop();
    Netlib::TaskEngine::Instance().Stop();
  }

  Netlib::SocketAddress Server() const { return Netlib::SocketAddress(0x7F000001, server_.Port()); }

  TestServers::DirectoryServer server_;
};

// The engine runs on the manual clock too, so the clock outlives it.
class RootSocketOnManualClock : public RootSocket {
 protected:
  // Runs one exchange on another thread and moves the clock 100 ms whenever a wait more than the
  // engine's own has begun, so the 300 polls pass without real time.
  int Execute(RootData& record) {
    const int idle = clock_.TimedWaiters();
    std::atomic<bool> done{false};
    int result = 0;
    std::thread caller([&] {
      result = ROOT::ExecuteRequest(Server(), record, record);
      done = true;
    });
    while (TestEnv::WaitFor([&] { return done || clock_.TimedWaiters() > idle; }) && !done) {
      clock_.Advance(100);
      advanced_ += 100;
    }
    caller.join();
    return result;
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  uint64_t advanced_ = 0;
};

TEST_F(RootSocket, ReplySplitOverSeveralWritesIsReadWhole) {
  server_.QueueFaults({Fault{Fault::kPieces, 0, 4, 30}});
  ROOT::GetUser3T<RootData> user;
  user.user_id = 501;
  ASSERT_EQ(ROOT::ExecuteRequest(Server(), user, user), 0);
  EXPECT_EQ(user.user_id, 501);
  EXPECT_EQ(user.fullname, L"Ada Example");
  EXPECT_EQ(user.moreinfo, L"<R/>");
  EXPECT_EQ(user.header[0], 0x52);  // the reply's own header
  EXPECT_EQ(server_.Requests(7436), 1);
}

TEST_F(RootSocket, FailedExchangesGiveTheirResultsAndLeaveTheRecord) {
  struct Case {
    const char* what;
    Fault fault;
    int result;
  };
  const Case cases[] = {
      {"reply of another type", Fault{Fault::kOtherType}, -1},
      {"closed without a reply", Fault{Fault::kClose}, -1},
      {"bad magic", Fault{Fault::kBadMagic}, -7},
      {"length above the limit", Fault{Fault::kAnnounceLength, 10000001}, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server_.QueueFaults({c.fault});
    ROOT::GetUser3T<RootData> user;
    user.user_id = 501;
    EXPECT_EQ(ROOT::ExecuteRequest(Server(), user, user), c.result);
    EXPECT_TRUE(user.fullname.empty());
  }
}

// A frame of exactly the longest length is waited for like no answer at all.
TEST_F(RootSocketOnManualClock, SilentServerGivesMinus2AfterItsPolls) {
  for (uint32_t announced : {0u, 10000000u}) {
    SCOPED_TRACE(announced);
    server_.QueueFaults({announced ? Fault{Fault::kAnnounceLength, announced} : Fault{Fault::kSilent}});
    ROOT::GetUser3T<RootData> user;
    user.user_id = 501;
    advanced_ = 0;
    EXPECT_EQ(Execute(user), -2);
    EXPECT_GE(advanced_, 300u * 100);
    EXPECT_TRUE(user.fullname.empty());
  }
}

TEST_F(RootSocket, NoServerGivesMinus1) {
  server_.Stop();
  ASSERT_TRUE(server_.StartRefusing());
  ROOT::AuthUserT<RootData> auth;
  EXPECT_EQ(ROOT::ExecuteRequest(Server(), auth, auth), -1);
}

TEST_F(RootSocket, RequestGoesOutAsOneRxFrame) {
  ROOT::AuthUserT<RootData> auth;
  auth.account = L"ada";
  auth.password = L"0123456789abcdef0123456789abcdef";
  ASSERT_EQ(ROOT::ExecuteRequest(Server(), auth, auth), 0);
  EXPECT_EQ(auth.user, 501);
  const std::vector<uint8_t> frame = server_.LastRequest(7404);
  ASSERT_EQ(frame.size(), 8u + 4 + 6 + 4 + 64 + 4);
  EXPECT_EQ(frame[2], frame.size());
}

}  // namespace

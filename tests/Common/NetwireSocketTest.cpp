#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/com/ComManager.h"
#include "Platform/kernel/Clock.h"
#include "NetwirePeer.h"
#include "UdpStreamPeer.h"
#include "support/TestSupport.h"

namespace {

using NetwirePeer::Listener;

// What the library called, on its threads.
class Receiver : public ICom_Reciver {
 public:
  void ON_RecvData(const char* data, int len, ICom_Base*, void*) override {
    std::lock_guard<std::mutex> hold(lock_);
    blocks_.emplace_back(data, static_cast<size_t>(len));
  }
  void ON_ConnectClosed(ICom_Base*, void*) override { ++losses_; }
  std::vector<std::string> Blocks() {
    std::lock_guard<std::mutex> hold(lock_);
    return blocks_;
  }
  int Losses() const { return losses_.load(); }

 private:
  std::mutex lock_;
  std::vector<std::string> blocks_;
  std::atomic<int> losses_{0};
};

class NetwireSocket : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CCom_Manager::IO_InitManager(0, 0, 0)); }
  void TearDown() override {
    socket_.reset();
    CCom_Manager::IO_ReleaseManager();
  }
  // A socket of `type` aimed at address:port, reporting to receiver.
  void Make(int type, uint32_t address, uint16_t port, Receiver* receiver = nullptr) {
    if (!receiver) receiver = &receiver_;
    socket_.reset(CCom_Manager::IO_CreateInstace(type));
    ASSERT_TRUE(socket_);
    EXPECT_TRUE(socket_->IO_SetParam(ICom_Base::kParamReceiver, reinterpret_cast<intptr_t>(static_cast<ICom_Reciver*>(receiver))));
    EXPECT_TRUE(socket_->IO_SetParam(ICom_Base::kParamAddress, address));
    EXPECT_TRUE(socket_->IO_SetParam(ICom_Base::kParamPort, port));
    EXPECT_TRUE(socket_->IO_SetParam(ICom_Base::kParamConnectTimeout, 3000));
  }
  struct Destroy {
    void operator()(ICom_Base* socket) const { CCom_Manager::IO_DestroyInstace(socket); }
  };

  Receiver receiver_;
  std::unique_ptr<ICom_Base, Destroy> socket_;
};

TEST_F(NetwireSocket, BlocksOfAnySizeArriveAsSentBothWays) {
  for (int type : {1, 9}) {
    SCOPED_TRACE(type);
    Listener listener;
    Receiver receiver;
    Make(type, listener.NetAddress(), listener.NetPort(), &receiver);
    ASSERT_TRUE(socket_->SF_Connect(1));
    const SOCKET peer = listener.Accept();
    const std::string big(2 * 1024 * 1024, 'v'), small = "control";
    ASSERT_TRUE(socket_->IO_TCPSend(big.data(), static_cast<int>(big.size()), 5, -1));
    ASSERT_TRUE(socket_->IO_UDPSend(small.data(), static_cast<int>(small.size()), -1));
    EXPECT_EQ(NetwirePeer::ReadBlock(peer), big);
    EXPECT_EQ(NetwirePeer::ReadBlock(peer), small);

    NetwirePeer::WriteBlock(peer, small);
    NetwirePeer::WriteBlock(peer, big);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return receiver.Blocks().size() == 2; }));
    EXPECT_EQ(receiver.Blocks()[0], small);
    EXPECT_EQ(receiver.Blocks()[1], big);
    socket_.reset();
  }
}

TEST_F(NetwireSocket, APeerThatClosesIsOneLossAndAClosedSocketSendsNothing) {
  Listener listener;
  Make(9, listener.NetAddress(), listener.NetPort());
  ASSERT_TRUE(socket_->SF_Connect(1));
  listener.Drop(listener.Accept());
  ASSERT_TRUE(TestEnv::WaitFor([&] { return receiver_.Losses() == 1; }));
  socket_->SF_Close();
  EXPECT_EQ(receiver_.Losses(), 1);  // closing is no loss
  EXPECT_FALSE(socket_->IO_TCPSend("x", 1, 5, -1));

  // The object connects again.
  ASSERT_TRUE(socket_->SF_Connect(1));
  const SOCKET peer = listener.Accept();
  ASSERT_TRUE(socket_->IO_TCPSend("again", 5, 5, -1));
  EXPECT_EQ(NetwirePeer::ReadBlock(peer), "again");
}

TEST_F(NetwireSocket, ARefusedConnectSavesItsError) {
  uint16_t port;
  uint32_t address;
  {
    Listener gone;
    port = gone.NetPort();
    address = gone.NetAddress();
  }
  Make(1, address, port);
  EXPECT_FALSE(socket_->SF_Connect(1));
  EXPECT_EQ(CCom_Manager::ST_GetSavedError(), WSAECONNREFUSED);
  EXPECT_FALSE(socket_->IO_TCPSend("x", 1, 5, -1));
}

TEST_F(NetwireSocket, TheFirstTypesDatagramSendDropsWhileAHundredSendsWaitOnAStalledPeer) {
  Listener listener;
  Make(1, listener.NetAddress(), listener.NetPort());
  ASSERT_TRUE(socket_->SF_Connect(1));
  const SOCKET peer = listener.Accept();  // and never read
  const std::string block(256 * 1024, 'd');
  int queued = 0;
  while (queued < 2000 && socket_->IO_UDPSend(block.data(), static_cast<int>(block.size()), -1)) ++queued;
  EXPECT_LT(queued, 2000);
  EXPECT_GE(queued, ICom_Base::kMostWaiting);
  // The reliable send still queues.
  EXPECT_TRUE(socket_->IO_TCPSend("last", 4, 5, -1));
  (void)peer;
}

TEST_F(NetwireSocket, OverUdpReliableAndUnreliableBlocksArriveWholeBothWays) {
  NetwirePeer::UdpPeer peer;
  Make(3, peer.NetAddress(), peer.NetPort());
  ASSERT_TRUE(socket_->SF_Connect(1));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return peer.Connections() == 1; }));
  std::string big(20 * 1024, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 253);
  ASSERT_TRUE(socket_->IO_TCPSend(big.data(), static_cast<int>(big.size()), 5, -1));
  ASSERT_TRUE(socket_->IO_UDPSend("a packet", 8, -1));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return peer.Blocks().size() == 2; }));
  EXPECT_EQ(peer.Blocks()[0], big);
  EXPECT_EQ(peer.Blocks()[1], "a packet");

  peer.SendToAll(big, true);
  peer.SendToAll("back", false);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return receiver_.Blocks().size() == 2; }));
  EXPECT_EQ(receiver_.Blocks()[0], big);
  EXPECT_EQ(receiver_.Blocks()[1], "back");
}

TEST_F(NetwireSocket, OverUdpAServerThatClosesIsOneLossAndTheSocketConnectsAgain) {
  NetwirePeer::UdpPeer peer;
  Make(3, peer.NetAddress(), peer.NetPort());
  ASSERT_TRUE(socket_->SF_Connect(1));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return peer.Connections() == 1; }));
  peer.CloseAll();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return receiver_.Losses() == 1; }));
  EXPECT_FALSE(socket_->IO_TCPSend("x", 1, 5, -1));
  socket_->SF_Close();
  EXPECT_EQ(receiver_.Losses(), 1);

  ASSERT_TRUE(socket_->SF_Connect(1));
  ASSERT_TRUE(socket_->IO_TCPSend("again", 5, 5, -1));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return peer.Blocks().size() == 1; }));
  EXPECT_EQ(peer.Blocks()[0], "again");
}

TEST_F(NetwireSocket, OverUdpNoServerIsARefusalAndASilentOneATimeOutOfThePlatformClock) {
  uint16_t port;
  {
    NetwirePeer::UdpPeer gone;
    port = gone.NetPort();
  }
  Make(3, htonl(0x7F000001), port);
  EXPECT_FALSE(socket_->SF_Connect(1));
  EXPECT_EQ(CCom_Manager::ST_GetSavedError(), WSAECONNREFUSED);

  Platform::ManualClock clock;
  Platform::ScopedClock installed(clock);
  NetwirePeer::UdpPeer silent(false);
  Make(3, silent.NetAddress(), silent.NetPort());
  auto connected = std::async(std::launch::async, [&] { return socket_->SF_Connect(1); });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() >= 2; }));  // the connect and the timer
  EXPECT_EQ(connected.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  clock.Advance(3000);
  EXPECT_FALSE(connected.get());
  EXPECT_EQ(CCom_Manager::ST_GetSavedError(), WSAETIMEDOUT);
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/com/ComManager.h"
#include "NetwirePeer.h"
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
  EXPECT_EQ(CCom_Manager::IO_CreateInstace(3), nullptr);  // the stream over UDP is not made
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

}  // namespace

// The core object's messenger traffic on a running core: records to and from the messenger test
// server, delivered to the frames on the user-interface thread.
#include <boost/make_shared.hpp>

#include "CoreFixture.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/winsock/Winsock.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "servers/messenger/MessengerServer.h"
#include "support/TestSupport.h"

namespace CoreTest {
namespace {

using MSGR::MsgrData;

class MsgrTrafficCore : public CoreFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(2);
    CoreFixture::SetUp();
    net_ = core_->NewMsgrNet(GetParam());
    Netlib::SocketAddress local(0x7F000001, 0);
    const SOCKET s = GetParam() ? NetHelper::CreateTcpAndConnect(&local, server_.RelayAddress())
                                : NetHelper::CreateUdpSocket(&local);
    ASSERT_NE(s, INVALID_SOCKET);
    net_->Attach(s);
    core_->SetMsgrNet(net_, server_.UdpAddress(), server_.Id());
    core_->SetClientState(Tessel::kOnline);
  }
  void TearDown() override {
    net_->Close();
    core_->SetMsgrNet(nullptr, Netlib::SocketAddress(), 0);
    CoreFixture::TearDown();
    Netlib::TaskEngine::Instance().Stop();
    WSACleanup();
  }
  // What the core sent the server, acknowledgements left out, of `type`.
  std::vector<TestServers::MessengerServer::Datagram> FromCore(uint16_t type) {
    std::vector<TestServers::MessengerServer::Datagram> out;
    for (auto& d : server_.Received()) {
      if (d.Header().kind != MSGR::kMsgrAck && d.Header().type == type) out.push_back(d);
    }
    return out;
  }

  TestServers::MessengerServer server_;
  boost::shared_ptr<MSGR::MsgrNet> net_;
};

TEST_P(MsgrTrafficCore, RecordsGoToTheServerAndWhatArrivesReachesTheFrames) {
  RecordingFrame frame;
  MSGR::Online2T<MsgrData> online;
  const int sequence = core_->SendToServer(server_.Id(), &online);
  ASSERT_GT(sequence, 0);
  ASSERT_TRUE(PumpUntil([&] { return frame.Of(7001).size() == 1; }));  // the server's acknowledgement
  ASSERT_EQ(FromCore(7032).size(), 1u);
  EXPECT_EQ(Unpacked(FromCore(7032)[0].Header().sequence), static_cast<uint32_t>(sequence));
  EXPECT_EQ(Unpacked(FromCore(7032)[0].Header().target), server_.Id());

  // The core's duplicate filter outlives each test's server, whose sequences start again at 1: a
  // sender of its own for each run.
  static int sender = 7000;
  MSGR::ChatMessageT<MsgrData> chat;
  chat.sender = ++sender;
  chat.body = L"<msg>hello</msg>";
  ASSERT_GT(server_.Inject(core_->GetUserId(), chat, sender), 0);
  ASSERT_TRUE(PumpUntil([&] { return frame.Of(7006).size() == 1; }));
  EXPECT_EQ(frame.Of(7006)[0].thread, GetCurrentThreadId());
  EXPECT_TRUE(TestEnv::WaitFor([&] { return server_.Acks().size() == 1; }));
}

TEST_P(MsgrTrafficCore, LoggingOffSendsTheOfflineNoticeReliably) {
  core_->Logoff(false);
  EXPECT_EQ(core_->GetClientState(), Tessel::kLoggingOff);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return FromCore(7003).size() == 1; }));
  const MSGR::MsgrHeader h = FromCore(7003)[0].Header();
  EXPECT_EQ(Unpacked(h.kind), MSGR::kMsgrAcked);
  EXPECT_EQ(Unpacked(h.target), server_.Id());
  EXPECT_EQ(Unpacked(h.address), 0u);
}

TEST_P(MsgrTrafficCore, WithoutTransportNothingIsSent) {
  net_->Close();
  core_->SetMsgrNet(nullptr, server_.UdpAddress(), server_.Id());
  MSGR::KeepT<MsgrData> keep;
  EXPECT_EQ(core_->SendToServer(server_.Id(), &keep), 0);
  EXPECT_EQ(core_->SendToServer(server_.Id(), nullptr), 0);
}

INSTANTIATE_TEST_SUITE_P(MsgrTraffic, MsgrTrafficCore, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Udt" : "Udp"; });

}  // namespace
}  // namespace CoreTest

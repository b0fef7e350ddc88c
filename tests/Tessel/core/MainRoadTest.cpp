// The main road end to end: the directory and messenger test servers on loopback, client A a
// whole core that logs in, goes online, keeps alive, sends a chat record and logs off; client B
// the messenger side of a second client (its own traffic and transport: the core object is one
// per process) that receives the record.
#include <boost/make_shared.hpp>

#include <mutex>

#include "OnlineFixture.h"
#include "Tessel/core/MsgrTrafficEvents.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/msgr/MsgrUdp.h"
#include "Tessel/net/engine/NetHelper.h"
#include "support/TestSupport.h"

namespace CoreTest {
namespace {

typedef MSGR::ChatMessageT<MSGR::MsgrData> Chat;

class SecondClient {
 public:
  SecondClient(int user, const TestServers::MessengerServer& server)
      : link_([this](const boost::shared_ptr<SmartData::IData>& e) { Keep(e); }, [] { return Tessel::kOnline; }),
        traffic_(link_),
        net_(boost::make_shared<MSGR::MsgrUdp>(traffic_.ReceiveCallback(), traffic_.TimeoutCallback(),
                                               traffic_.ErrorCallback())) {
    Netlib::SocketAddress local(0x7F000001, 0);
    const SOCKET s = NetHelper::CreateUdpSocket(&local);
    if (s == INVALID_SOCKET) return;
    net_->Attach(s);
    traffic_.SetTransport(net_);
    traffic_.SetUserId(user);
    traffic_.SetServer(server.UdpAddress());
    MSGR::Online2T<MSGR::MsgrData> online;
    online.user = user;
    online.account = L"bob";
    announced_ = traffic_.SendToServer(server.Id(), online);
  }
  ~SecondClient() {
    net_->Close();
    traffic_.SetTransport(nullptr);
  }
  int Announced() const { return announced_; }

  template <class R>
  std::vector<boost::shared_ptr<R>> Of() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<boost::shared_ptr<R>> found;
    for (auto& e : events_) {
      if (auto r = boost::dynamic_pointer_cast<R>(e)) found.push_back(r);
    }
    return found;
  }

 private:
  void Keep(const boost::shared_ptr<SmartData::IData>& e) {
    std::lock_guard<std::mutex> hold(lock_);
    events_.push_back(e);
  }

  std::mutex lock_;
  std::vector<boost::shared_ptr<SmartData::IData>> events_;
  MsgrTrafficEvents link_;
  MsgrTraffic traffic_;
  boost::shared_ptr<MSGR::MsgrUdp> net_;
  int announced_ = 0;
};

class MainRoad : public OnlineFixture {
 protected:
  // B's transport closes while the clock moves: it waits for the engine's timer to let go of it.
  void TearDown() override {
    WhileClockMoves([&] { bob_.reset(); });
    OnlineFixture::TearDown();
  }
  std::unique_ptr<SecondClient> bob_;
};

TEST_F(MainRoad, LogInKeepAliveChatAndLogOff) {
  AddServerEntries();
  bob_ = std::make_unique<SecondClient>(bobId_, *messenger_);
  SecondClient& bob = *bob_;
  ASSERT_NE(bob.Announced(), 0);
  ASSERT_TRUE(PumpUntil([&] { return bob.Of<MSGR::SendAckT<MSGR::MsgrData>>().size() == 1; }));

  // A logs in: logging in, then online once the server acknowledged the presence.
  ASSERT_TRUE(LogIn());
  EXPECT_EQ(States(), (std::vector<int>{Tessel::kLoggingIn, Tessel::kOnline}));
  Netlib::SocketAddress seen;
  ASSERT_TRUE(messenger_->Endpoint(annId_, seen));
  EXPECT_EQ(LoginTest::Config().GetString(L"config", L"outaddr"), Platform::Utf8ToWide(seen.ToString()));

  // The keep-alive of the next timer tick is acknowledged: the outer address is written again.
  UseManualClock();
  LoginTest::Config().SetString(L"config", L"outaddr", L"");
  ASSERT_TRUE(AdvanceUntil([&] { return !LoginTest::Config().GetString(L"config", L"outaddr").empty(); }, 20000));
  EXPECT_FALSE(FromAnn(MSGR::KeepT<MSGR::MsgrData>::kType).empty());

  // A chat record to B: A's frame gets the acknowledgement of its sequence, B the record once.
  Chat chat;
  chat.sender = annId_;
  chat.body = L"<msg id=\"1\">hello bob</msg>";
  const int sequence = core_->SendToServer(bobId_, &chat);
  ASSERT_NE(sequence, 0);
  ASSERT_TRUE(PumpUntil([&] {
    for (const Delivery& d : frame_->Of(MSGR::SendAckT<MSGR::MsgrData>::kType)) {
      if (d.value == sequence) return true;
    }
    return false;
  }));
  ASSERT_TRUE(PumpUntil([&] { return bob.Of<Chat>().size() == 1; }));
  // Past the time of a re-send: still once.
  AdvanceUntil([] { return false; }, 20000);
  ASSERT_EQ(bob.Of<Chat>().size(), 1u);
  EXPECT_EQ(bob.Of<Chat>()[0]->body, chat.body);
  EXPECT_EQ(Unpacked(MSGR::HeaderOf(*bob.Of<Chat>()[0]).target), bobId_);

  // A logs off; the server acknowledges; offline with reason 5 and the login window open.
  core_->Logoff(false);
  ASSERT_TRUE(AdvanceUntil([&] { return WentOfflineWith(5); }, 20000));
  EXPECT_EQ(States().back(), Tessel::kOffline);
  EXPECT_TRUE(core_->QueryFrame(3008, 0, 0, nullptr));
}

}  // namespace
}  // namespace CoreTest

// A messenger server that restarts forgets where its users are: it learns an address only from a
// presence. The client notices (the server answers after a silence, its own sequences start
// over, keep-alives go unanswered), announces itself again and fetches what it missed; after a
// long outage it logs in again until the server is back. Each case ends with a chat from the
// other client reaching this one.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "ChatProbe.h"
#include "DeliveryFixture.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/core/MsgrServerWatch.h"

namespace ChatTest {
namespace {

TEST(ServerRestartWatch, TellsASilenceNoKeepAliveExplainsAndSequencesThatStartOver) {
  struct Heard {
    uint64_t atMs;
    uint16_t kind;
    uint32_t sequence;
    bool restarted;
  };
  const Heard heard[] = {
      {1000, 3, 0, false},         // keep-alive answers every 15 s
      {16000, 3, 0, false},
      {31000, 3, 0, false},
      {61000, 3, 0, true},         // one went unanswered: 30 s of silence
      {62000, 4, 900, false},      // the server's own datagrams
      {62100, 4, 880, false},      // a little out of order
      {62200, 4, 1200, false},
      {62300, 4, 3, true},         // counted from the start again
      {62400, 4, 4, false},
      {70000, 4, 5, false},
  };
  MsgrServerWatch watch;
  watch.Reset(1000);
  for (const Heard& h : heard) {
    SCOPED_TRACE(h.atMs);
    EXPECT_EQ(watch.Heard(h.atMs, h.kind, h.sequence), h.restarted);
  }
}

class ServerRestart : public DeliveryRoad {
 protected:
  void SetUp() override {
    DeliveryRoad::SetUp();
    if (HasFatalFailure()) return;
    AddServerEntries();
    ASSERT_TRUE(LogInThenStopTheClock());
    StartBob();
    BobSays(L"before");
    ASSERT_TRUE(Within([&] { return StoredWithBob() == 1; }, 30000));
    port_ = messenger_->UdpAddress().HostPort();
  }
  // The server's port held by a socket that answers nothing, as a host whose server process is
  // gone and not yet back; true once ann's keep-alive reached it.
  bool SilentUntilKeepAlive() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in sa{};
    messenger_->UdpAddress().ToSockaddr(&sa);
    messenger_.reset();
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return close(fd), false;
    const uint64_t killed = clock_->NowMs();
    uint8_t buffer[4096];
    bool keptAlive = false;
    const bool heard = Within([&] {
      for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) >= 40;) {
        keptAlive = keptAlive || MSGR::ReadMsgrHeader(reinterpret_cast<char*>(buffer)).type == 7004;
      }
      return keptAlive && clock_->NowMs() >= killed + 10000;
    }, 30000);
    close(fd);
    return heard;
  }
  void Restart() {
    messenger_ = std::make_unique<TestServers::MessengerServer>("127.0.0.1", port_);
    // Bob's own client notices as ann's does; here the test announces him.
    bob_->Announce(messenger_->Id());
  }
  bool ServerKnowsAnn() {
    Netlib::SocketAddress at;
    return messenger_->Endpoint(annId_, at);
  }
  uint16_t port_ = 0;
};

TEST_F(ServerRestart, AfterTenSecondsTheClientAnnouncesItselfAgainAtTheFirstAnswer) {
  // Away for 10 s, or until a keep-alive went unanswered if none fell in them.
  ASSERT_TRUE(SilentUntilKeepAlive());
  Restart();
  // The keep-alive's re-send is answered: ann is known again within one re-send interval (and
  // the engine's one-second tick).
  EXPECT_TRUE(Within([&] { return ServerKnowsAnn(); }, 20000));
  BobSays(L"after");
  EXPECT_TRUE(Within([&] { return StoredWithBob() == 2; }, 15000));
  EXPECT_EQ(core_->GetClientState(), Tessel::kOnline);
}

TEST_F(ServerRestart, AfterThreeMinutesTheClientIsReachableAgainWithinOneInterval) {
  messenger_.reset();
  ASSERT_TRUE(Advance(180000));
  Restart();
  // Still online, its keep-alive re-sent; or offline by now (four keep-alives unanswered) and
  // logging in again: either way back at the server within one interval and a login.
  EXPECT_TRUE(Within([&] { return core_->GetClientState() == Tessel::kOnline && ServerKnowsAnn(); }, 60000));
  BobSays(L"after");
  EXPECT_TRUE(Within([&] { return StoredWithBob() == 2; }, 15000));
}

TEST_F(ServerRestart, ThroughALongOutageTheClientLogsInAgainWithGrowingWaitsAndSaysSo) {
  messenger_.reset();
  ASSERT_TRUE(Advance(300000));
  EXPECT_NE(core_->GetClientState(), Tessel::kOnline);
  const std::vector<int> states = States();
  EXPECT_GE(std::count(states.begin(), states.end(), Tessel::kLoggingIn), 3) << "the first login and retries";
  EXPECT_NE(std::find(states.begin(), states.end(), Tessel::kOffline), states.end());
  const auto changes = frame_->Of(UI::ClientStateChangedT<UI::UiData>::kType);
  EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [](const CoreTest::Delivery& d) {
    return d.value == Tessel::kOffline && d.reason == 3;
  })) << "gone offline as the network went";
  // Between two logins the login window says that it connects again, and when.
  EXPECT_TRUE(Within([&] {
    HWND login = core_->QueryFrame(3008, 0, 0, nullptr);
    if (!login || core_->GetClientState() != Tessel::kOffline) return false;
    const auto alert = htmlayout::dom::element::root_element(ViewWindow(login)).find_first("[id='alert']");
    return alert && alert.text().find(L"Connection lost") != std::wstring::npos;
  }, 300000));
  Restart();
  // The next wait is at most five minutes; then the login's presence is answered.
  EXPECT_TRUE(Within([&] { return core_->GetClientState() == Tessel::kOnline && ServerKnowsAnn(); }, 360000));
  BobSays(L"after");
  EXPECT_TRUE(Within([&] { return StoredWithBob() == 2; }, 15000));
}

}  // namespace
}  // namespace ChatTest

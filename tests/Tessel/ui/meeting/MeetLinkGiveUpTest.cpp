// The meeting window when its meeting server goes away mid-meeting: it asks the server once more,
// says it could not, closes once, and nothing of it calls the server again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/LanguageTable.h"
#include "MeetWindowFixture.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"

namespace MeetWindowTest {
namespace {

using CoreTest::PumpUntil;

// A listener where the server was, to see whether anything still calls it: connections wait in
// its backlog without being taken.
class Where {
 public:
  explicit Where(const Netlib::SocketAddress& address) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
    const int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = address.NetAddress();
    at.sin_port = address.NetPort();
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && listen(fd_, 16) == 0;
  }
  ~Where() { close(fd_); }
  bool Bound() const { return bound_; }
  int Callers() {
    int callers = 0;
    for (int fd; (fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++callers) close(fd);
    return callers;
  }

 private:
  int fd_;
  bool bound_ = false;
};

class MeetLinkGiveUp : public Fixture {};

TEST_F(MeetLinkGiveUp, AMeetingServerKilledMidMeetingClosesTheWindowOnceAndNothingCallsItAgain) {
  UseManualClock();
  const std::wstring netDown = GetLanguageTable().GetText(L"MSG_MEET_NETDOWN");
  // The socket library's links, and the client's own network engine's of a private meeting.
  for (int kind : {MeetRoles::kPublic, MeetRoles::kPrivate}) {
    SCOPED_TRACE(kind);
    auto server = std::make_unique<TestServers::MeetingServer>();
    server->Silence(true);
    ASSERT_TRUE(OpenMeeting(AddMeeting(kind, MeetRoles::kMember, L"Physics", server.get())));
    ASSERT_TRUE(PumpUntil([&] { return server->Joins() == 1; }));
    Join(kAnn, 0, {Member(kAnn, MeetRoles::kMaster), Member(kSelf, MeetRoles::kMember)});
    ASSERT_TRUE(View().Joined());
    TakeNotices();
    TakeClosed();
    const Netlib::SocketAddress mcu = kind == MeetRoles::kPrivate ? server->McuAddress() : server->McuNetwireAddress();

    server.reset();
    // Within five ticks the window asks the server again, is refused, and says so.
    std::vector<std::wstring> notices;
    for (int second = 0; second < 6 && notices.empty(); ++second) {
      Advance(1000);
      notices = TakeNotices();
    }
    EXPECT_EQ(notices, std::vector<std::wstring>{netDown});
    Where where(mcu);
    ASSERT_TRUE(where.Bound());
    Advance(9000);
    EXPECT_TRUE(IsWindow(Frame())) << "the notice stands 10 s";
    EXPECT_TRUE(TakeNotices().empty()) << "said once";
    WhileClockMoves([&] { EXPECT_TRUE(PumpUntil([&] { return !IsWindow(Frame()); })); });
    EXPECT_EQ(TakeClosed().size(), 1u);

    // Were a link left, it would call the server's address again within its 3 s.
    Advance(20000);
    EXPECT_EQ(where.Callers(), 0);
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_TRUE(TakeClosed().empty());
  }
}

}  // namespace
}  // namespace MeetWindowTest

// The cast session of a meeting page over the real cast library and the cast test server: where
// its session comes from, which servers it uses, what it tells the meeting and when it gives up.
#include <gtest/gtest.h>

#include "SlideCastFixture.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/net/meet/MeetMessagesShare.h"
#include "Tessel/ui/meeting/MeetCast.h"

namespace SlideCastTest {
namespace {

typedef MEET::CastScreenT<MEET::MeetData> CastScreen;
typedef MEET::StopCastScreenT<MEET::MeetData> StopCastScreen;

class MeetCast : public Fixture {};

TEST_F(MeetCast, APresentersSessionIsTheCastSequenceOnTheTablesServerRelayedOnlyOverTheRelay) {
  for (const int kind : {0, 1}) {
    SCOPED_TRACE(kind == 1 ? "over the relay" : "direct");
    SetTransportKind(kind);
    const int relayed = relay_.Forwarded();
    CMeetCast cast(View());
    const int session = cast.Startup(window_);
    ASSERT_GT(session, 0);
    // The next number of the same sequence follows the session's.
    EXPECT_EQ(MsgrMgr::Instance()->funcRoot_Sequence(L"CAST", nullptr), session + 1);
    EXPECT_EQ(cast.CastAddress(), castServer_.Address());
    EXPECT_EQ(cast.CapturedWindow(), window_);
    ASSERT_TRUE(WaitForMembers(session, 1));
    if (kind == 1) {
      EXPECT_GT(relay_.Forwarded(), relayed);
    } else {
      EXPECT_EQ(relay_.Forwarded(), relayed);
    }

    const size_t announcements = Sent<CastScreen>().size(), stops = Sent<StopCastScreen>().size();
    cast.SendCastScreen(kAnn);
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return Sent<CastScreen>().size() > announcements; }));
    const CastScreen announced = Sent<CastScreen>().back();
    EXPECT_EQ(MEET::HeaderSender(announced), kSelf);
    EXPECT_EQ(MEET::HeaderExtra(announced), kAnn);
    EXPECT_EQ(announced.user_id, kSelf);
    EXPECT_EQ(announced.cast_session, session);
    EXPECT_EQ(announced.cast_address, Platform::Utf8ToWide(castServer_.Address().ToString()));
    // 300 x 200 aligned to 32 pixels.
    EXPECT_EQ(announced.width, 320);
    EXPECT_EQ(announced.height, 224);

    cast.CloseSession();
    EXPECT_FALSE(cast.HasSession());
    EXPECT_TRUE(WaitForMembers(session, 0));
    ASSERT_TRUE(CoreTest::PumpUntil([&] { return Sent<StopCastScreen>().size() > stops; }));
    EXPECT_EQ(Sent<StopCastScreen>().back().cast_session, session);
    EXPECT_EQ(Sent<StopCastScreen>().back().value1, kSelf);
  }
}

TEST_F(MeetCast, NoSessionIdNoCastServerOrAFailedSessionCastsNothing) {
  enum Setup { kNoCastEntry, kDeadRelay, kNoSequence };
  // The directory's fault comes last: the link it closes is not back at once.
  for (const Setup setup : {kNoCastEntry, kDeadRelay, kNoSequence}) {
    SCOPED_TRACE(setup);
    if (setup == kNoSequence) directory.QueueFaults({TestServers::Fault{TestServers::Fault::kClose}});
    if (setup == kNoCastEntry) RemoveEntries(L"CAST");
    if (setup == kDeadRelay) {
      AddEntry(L"CAST", castServer_.Address());
      RemoveEntries(L"TRAN");
      // Nothing listens on port 1 of loopback: the relay's connection is refused.
      AddEntry(L"TRAN", Netlib::SocketAddress(0x7F000001, 1));
      SetTransportKind(1);
    }
    CMeetCast cast(View());
    EXPECT_EQ(cast.Startup(window_), 0);
    EXPECT_FALSE(cast.HasSession());
    cast.SendCastScreen(0);
    cast.CloseSession();
  }
  CoreTest::Pump();
  EXPECT_TRUE(Sent<CastScreen>().empty());
  EXPECT_TRUE(Sent<StopCastScreen>().empty());
  EXPECT_EQ(castServer_.Joins(), 0);
}

TEST_F(MeetCast, AWatcherJoinsOnlyASessionAtAnAddressAndAnnouncesNothingWhenItLeaves) {
  CMeetCast cast(View());
  EXPECT_EQ(cast.JoinSession(0, castServer_.Address(), window_), 0);
  EXPECT_EQ(cast.JoinSession(9, Netlib::SocketAddress(), window_), 0);
  EXPECT_EQ(castServer_.Joins(), 0);

  EXPECT_EQ(cast.JoinSession(9, castServer_.Address(), window_), 9);
  EXPECT_TRUE(WaitForMembers(9, 1));
  EXPECT_EQ(cast.CapturedWindow(), nullptr);
  cast.CloseSession();
  EXPECT_TRUE(WaitForMembers(9, 0));
  CoreTest::Pump();
  EXPECT_TRUE(Sent<StopCastScreen>().empty());
}

TEST_F(MeetCast, OnlyTheTablesCastServersAndRelaysAreKnown) {
  CMeetCast cast(View());
  EXPECT_TRUE(cast.IsKnownServer(castServer_.Address()));
  EXPECT_TRUE(cast.IsKnownServer(relay_.Address()));
  EXPECT_FALSE(cast.IsKnownServer(Netlib::SocketAddress(0x7F000001, 9)));
  EXPECT_FALSE(cast.IsKnownServer(Netlib::SocketAddress()));
}

}  // namespace
}  // namespace SlideCastTest

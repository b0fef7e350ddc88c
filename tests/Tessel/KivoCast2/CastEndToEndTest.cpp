#include "Tessel/KivoCast2/KivoCast2.h"
#include "Tessel/KivoCast2/RTPSession.h"

#include "CastFixture.h"
#include "Tessel/meeting/MeetLinkFixture.h"
#include "servers/cast/CastServer.h"
#include "servers/relay/TuRelay.h"

using namespace CastTest;

namespace {

// A caster through the library (its own engine) and a viewer session of the test's engine, both
// talking to the cast server, directly or through the relay.
class CastEndToEnd : public SocketTest::SocketsFixture {};

TEST_F(CastEndToEnd, TheCastersWindowAppearsScaledInTheViewersWindow) {
  TestServers::CastServer server;
  TestServers::TuRelay relay;
  HWND cast = PatternWindow(800, 450);
  HWND shown = PatternWindow(640, 480);
  uint32_t session = 500;
  for (const bool relayed : {false, true}) {
    SCOPED_TRACE(relayed ? "through the relay" : "direct");
    ++session;
    const int joins = server.Joins(), leaves = server.Leaves(), forwarded = server.Forwarded();
    CRTPSession viewer(2, static_cast<int>(session));
    ASSERT_TRUE(viewer.Open(server.Address(), Netlib::SocketAddress()));
    ASSERT_EQ(viewer.Play(shown), 1);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return server.Members(session) == 1; }));

    ASSERT_TRUE(KivoCast2_Init());
    const Netlib::SocketAddress via = relayed ? relay.Address() : Netlib::SocketAddress();
    ASSERT_TRUE(KivoCast2_CreateSession(1, session, server.Address().NetAddress(), server.Address().NetPort(),
                                        via.NetAddress(), via.NetPort()));
    ASSERT_TRUE(TestEnv::WaitFor([&] { return server.Members(session) == 2; }));
    EXPECT_EQ(KivoCast2_CaptureWindow(session, cast), 1u);
    ASSERT_TRUE(PumpUntil([&] { return viewer.Canvas().Decoded() >= 2; }));
    KivoCast2_DestroySession(session);

    const std::vector<uint32_t> pixels = PrintClient(shown);
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 640 + x]; };
    EXPECT_TRUE(Near(at(100, 240), kRed)) << std::hex << at(100, 240);
    EXPECT_TRUE(Near(at(540, 240), kBlue)) << std::hex << at(540, 240);
    EXPECT_EQ(at(320, 30), kWhite);  // the band above the 640 x 360 picture
    EXPECT_EQ(at(320, 450), kWhite);

    ASSERT_TRUE(TestEnv::WaitFor([&] { return server.Leaves() == leaves + 1; }));
    ASSERT_TRUE(TestEnv::WaitFor([&] { return viewer.Fragments() == server.Forwarded() - forwarded; }));
    viewer.Close();
    KivoCast2_Release();
    EXPECT_EQ(server.Joins(), joins + 6);
    EXPECT_TRUE(TestEnv::WaitFor([&] { return server.Leaves() == leaves + 2; }));
    EXPECT_EQ(server.Members(session), 0u);
    if (relayed) {
      EXPECT_GE(relay.Forwarded(), server.Forwarded() - forwarded);
    }
  }
  DestroyWindow(cast);
  DestroyWindow(shown);
}

}  // namespace

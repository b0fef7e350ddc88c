#include "servers/cast/CastServer.h"

#include "CastFixture.h"
#include "Tessel/meeting/MeetLinkFixture.h"

using namespace CastTest;
using MeetLinkTest::ReceiveFrom;
using MeetLinkTest::SendTo;

namespace {

class CastServer : public SocketTest::SocketsFixture {
 protected:
  SOCKET Member(Netlib::SocketAddress* address) {
    const SOCKET s = MeetLinkTest::Udp(address);
    peers_.push_back(s);
    return s;
  }
  static std::string Control(uint16_t type, uint32_t user, uint32_t session) {
    std::string bytes(KivoCast::kControlPacket, '\0');
    KivoCast::WriteControlPacket(type, user, session, reinterpret_cast<unsigned char*>(&bytes[0]));
    return bytes;
  }
  static std::string Pending(SOCKET s) {
    char bytes[2048];
    const int got = recvfrom(s, bytes, sizeof bytes, 0, nullptr, nullptr);
    return got > 0 ? std::string(bytes, static_cast<size_t>(got)) : std::string();
  }
};

TEST_F(CastServer, FragmentsGoUnchangedToTheOtherMembersOfTheirSession) {
  TestServers::CastServer server;
  Netlib::SocketAddress a, b, c;
  const SOCKET caster = Member(&a), viewer = Member(&b), elsewhere = Member(&c);
  SendTo(caster, server.Address(), Control(15, 1, 5));
  SendTo(viewer, server.Address(), Control(15, 2, 5));
  SendTo(elsewhere, server.Address(), Control(15, 3, 6));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return server.Joins() == 3; }));
  EXPECT_EQ(server.Members(5), 2u);

  KivoCast::FragmentHeader header;
  header.session = 5;
  header.frameLength = 3;
  const std::string fragment = Fragment(header, "abc");
  SendTo(caster, server.Address(), fragment);
  Netlib::SocketAddress from;
  EXPECT_EQ(ReceiveFrom(viewer, &from), fragment);
  EXPECT_EQ(from, server.Address());
  EXPECT_EQ(server.Forwarded(), 1);

  SendTo(viewer, server.Address(), Control(17, 2, 5));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return server.Leaves() == 1; }));
  EXPECT_EQ(server.Members(5), 1u);
  SendTo(caster, server.Address(), fragment);
  SendTo(caster, server.Address(), Control(15, 1, 5));  // handled after the fragment
  ASSERT_TRUE(TestEnv::WaitFor([&] { return server.Joins() == 4; }));
  EXPECT_EQ(server.Forwarded(), 1);
  EXPECT_EQ(server.Members(5), 1u);  // a repeated join is one member
  for (SOCKET s : {caster, viewer, elsewhere}) EXPECT_EQ(Pending(s), "");
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/kernel/LastError.h"
#include "Tessel/net/engine/SocketFixture.h"

namespace {

using SocketTest::Loopback;

TEST(SocketsNetHelper, ParseAddressTakesHostColonPortInNetworkOrder) {
  struct Case {
    const char* text;
    bool parses;
    const char* expected;
  };
  const Case cases[] = {
      {"10.0.0.5:7780", true, "10.0.0.5:7780"},
      {"localhost:80", true, "127.0.0.1:80"},
      {"10.0.0.5", false, nullptr},
      {"no-such-host.invalid:1", false, nullptr},
      {":7780", false, nullptr},
      {"10.0.0.5:65535", true, "10.0.0.5:65535"},
      {"10.0.0.5:65536", false, nullptr},
      {"10.0.0.5:80x", false, nullptr},
      {"10.0.0.5:", false, nullptr},
      {"10.0.0.5:-1", false, nullptr},
      {nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    Netlib::SocketAddress address(0x01020304, 5);
    EXPECT_EQ(NetHelper::ParseAddress(c.text, &address), c.parses);
    EXPECT_EQ(address.ToString(), c.parses ? c.expected : "1.2.3.4:5");  // untouched on failure
  }
  Netlib::SocketAddress address;
  ASSERT_TRUE(NetHelper::ParseAddress("10.0.0.5:7780", &address));
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&address);
  EXPECT_EQ(bytes[0], 10);  // the address as it goes on the wire
  EXPECT_EQ(address.NetPort(), htons(7780));
  ASSERT_TRUE(NetHelper::ParseAddressW(L"127.0.0.1:443", &address));
  EXPECT_EQ(address.ToString(), "127.0.0.1:443");
  EXPECT_EQ(NetHelper::ResolveHost("no-such-host.invalid"), 0xFFFFFFFFu);
  EXPECT_EQ(NetHelper::ResolveHost("127.0.0.1"), inet_addr("127.0.0.1"));
}

TEST(SocketsNetHelper, SockaddrCarriesTheAddressUnchanged) {
  const Netlib::SocketAddress address(0x0A000005, 7780);
  sockaddr_in record;
  address.ToSockaddr(&record);
  EXPECT_EQ(record.sin_family, AF_INET);
  EXPECT_EQ(record.sin_port, htons(7780));
  EXPECT_EQ(record.sin_addr.s_addr, inet_addr("10.0.0.5"));
  EXPECT_EQ(Netlib::SocketAddress::FromSockaddr(record), address);
}

TEST(SocketsNetHelper, LastErrorTextIsTheSystemTextOrEmpty) {
  SetLastError(WSAECONNRESET);
  EXPECT_NE(NetHelper::LastErrorText(), L"");
  SetLastError(0);
  EXPECT_EQ(NetHelper::LastErrorText(), L"");
  SetLastError(WSANOTINITIALISED);  // a number without a text
  EXPECT_EQ(NetHelper::LastErrorText(), L"");
}

class SocketsNetHelperLive : public SocketTest::SocketsFixture {};

TEST_F(SocketsNetHelperLive, CreateTcpAndConnectWritesBackTheBoundAddress) {
  Netlib::SocketAddress server;
  SOCKET listener = Listen(&server);
  Netlib::SocketAddress local = Loopback();
  SOCKET s = NetHelper::CreateTcpAndConnect(&local, server);
  ASSERT_NE(s, INVALID_SOCKET);
  EXPECT_NE(local.HostPort(), 0);
  EXPECT_EQ(local.ToString().rfind("127.0.0.1:", 0), 0u);
  SOCKET accepted = Accept(listener);
  sockaddr_in peer{};
  int length = sizeof peer;
  ASSERT_EQ(getpeername(accepted, reinterpret_cast<sockaddr*>(&peer), &length), 0);
  EXPECT_EQ(Netlib::SocketAddress::FromSockaddr(peer), local);
  DWORD timeout = 0;
  int size = sizeof timeout;
  getsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&timeout), &size);
  EXPECT_EQ(timeout, 1500u);
  char byte;
  EXPECT_EQ(recv(s, &byte, 1, 0), SOCKET_ERROR);  // non-blocking now
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  NetHelper::CloseSocket(s, true);
  EXPECT_EQ(recv(accepted, &byte, 1, 0), SOCKET_ERROR);  // reset, not shut down
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

TEST_F(SocketsNetHelperLive, FailuresGiveInvalidSocket) {
  Netlib::SocketAddress nobody, local = Loopback();
  SOCKET unused = NetHelper::CreateUdpSocket(&nobody);  // a port that nothing listens on for TCP
  peers_.push_back(unused);
  EXPECT_EQ(NetHelper::CreateTcpAndConnect(&local, nobody), INVALID_SOCKET);
  Netlib::SocketAddress taken = nobody;
  EXPECT_EQ(NetHelper::CreateUdpSocket(&taken), INVALID_SOCKET);  // the port is in use
  Netlib::SocketAddress out;
  EXPECT_FALSE(NetHelper::GetLocalAddress(INVALID_SOCKET, &out));
  NetHelper::CloseSocket(INVALID_SOCKET, true);
}

TEST_F(SocketsNetHelperLive, MulticastMembershipIsJoinedAndLeft) {
  Netlib::SocketAddress local(0, 0);
  SOCKET s = NetHelper::CreateUdpSocket(&local);
  peers_.push_back(s);
  const Netlib::SocketAddress group(0xEA4D0800, 7780);  // 234.77.8.0
  if (!NetHelper::JoinMulticast(s, group, 64, 0)) {
    const bool inNamespace = std::getenv("TESSEL_TEST_PRIVATE_NET") && !std::getenv("TESSEL_NO_PRIVATE_NET");
    if (!inNamespace) GTEST_SKIP() << "no multicast route outside the test namespace";
    FAIL() << "join failed: " << WSAGetLastError();
  }
  int ttl = 0, loop = 1, size = sizeof ttl;
  getsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<char*>(&ttl), &size);
  size = sizeof loop;
  getsockopt(s, IPPROTO_IP, IP_MULTICAST_LOOP, reinterpret_cast<char*>(&loop), &size);
  EXPECT_EQ(ttl, 64);
  EXPECT_EQ(loop, 0);
  EXPECT_TRUE(NetHelper::LeaveMulticast(s, group));
  EXPECT_FALSE(NetHelper::LeaveMulticast(s, group));  // no longer a member
}

}  // namespace

// The IPv4 endpoint: its text form both ways and its network byte order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Tessel/net/engine/SocketAddress.h"

namespace {

TEST(SocketAddress, ReadsOnlyDottedAddressesWithAPort) {
  const struct {
    const char* text;
    bool ok;
    uint32_t address;
    uint16_t port;
  } cases[] = {
      {"10.0.0.5:8000", true, 0x0A000005, 8000},
      {"0.0.0.0:0", true, 0, 0},
      {"255.255.255.255:65535", true, 0xFFFFFFFF, 65535},
      {"127.0.0.1:08", true, 0x7F000001, 8},
      {"bogus", false, 0, 0},
      {"", false, 0, 0},
      {"10.0.0.5", false, 0, 0},
      {"10.0.0.5:", false, 0, 0},
      {"10.0.0:80", false, 0, 0},
      {"10.0.0.5.6:80", false, 0, 0},
      {"10.0.0.256:80", false, 0, 0},
      {"10.0.0.5:65536", false, 0, 0},
      {"10.0.0.5:80x", false, 0, 0},
      {"10.0.0.5:-1", false, 0, 0},
      {" 10.0.0.5:80", false, 0, 0},
      {"10..0.5:80", false, 0, 0},
      {"localhost:80", false, 0, 0},
  };
  for (const auto& c : cases) {
    const Netlib::SocketAddress before(0x01020304, 99);
    const Netlib::SocketAddress read(c.address, c.port);
    Netlib::SocketAddress held = before;
    EXPECT_EQ(c.ok, held.Parse(c.text)) << c.text;
    EXPECT_EQ(c.ok ? read : before, held) << c.text;  // a text that does not read leaves the address as it was
    EXPECT_EQ(read, Netlib::SocketAddress(std::string(c.text))) << c.text;
  }
}

TEST(SocketAddress, TextFormIsDottedAddressColonPortAndReadsBack) {
  const Netlib::SocketAddress address(0xC0A80A01, 7780);
  EXPECT_EQ("192.168.10.1:7780", address.ToString());
  EXPECT_EQ("0.0.0.0:0", Netlib::SocketAddress().ToString());
  EXPECT_EQ(address, Netlib::SocketAddress(address.ToString()));
  EXPECT_NE(address, Netlib::SocketAddress(0xC0A80A01, 7781));
  EXPECT_NE(address, Netlib::SocketAddress(0xC0A80A02, 7780));
}

TEST(SocketAddress, HoldsAddressAndPortInNetworkByteOrder) {
  const Netlib::SocketAddress address(0x0A000005, 0x1F40);
  unsigned char bytes[4];
  const uint32_t net = address.NetAddress();
  std::memcpy(bytes, &net, sizeof bytes);
  EXPECT_EQ(10, bytes[0]);
  EXPECT_EQ(5, bytes[3]);
  unsigned char port[2];
  const uint16_t netPort = address.NetPort();
  std::memcpy(port, &netPort, sizeof port);
  EXPECT_EQ(0x1F, port[0]);
  EXPECT_EQ(0x40, port[1]);
  EXPECT_EQ(0x0A000005u, address.HostAddress());
  EXPECT_EQ(8000, address.HostPort());
}

}  // namespace

#include <gtest/gtest.h>

#include "Common/com/ComManager.h"
#include "Platform/winsock/Sockets.h"

namespace {

// Whether a socket can be made in this process, that is whether Winsock is started.
bool SocketsWork() {
  SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_OVERLAPPED);
  if (s == INVALID_SOCKET) return false;
  closesocket(s);
  return true;
}

// The library holds Winsock from its first start to its last release, whatever its host does.
TEST(ComManager, EveryStartIsPairedWithOneRelease) {
  ASSERT_FALSE(SocketsWork());
  EXPECT_TRUE(CCom_Manager::IO_InitManager(0, 0, 0));
  EXPECT_TRUE(CCom_Manager::IO_InitManager(0, 0, 0));
  EXPECT_TRUE(SocketsWork());
  CCom_Manager::IO_ReleaseManager();
  EXPECT_TRUE(SocketsWork());
  CCom_Manager::IO_ReleaseManager();
  EXPECT_FALSE(SocketsWork());
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  CCom_Manager::IO_ReleaseManager();  // one too many: nothing to let go of
  EXPECT_FALSE(SocketsWork());
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/winsock/Winsock.h"
#include "support/TestSupport.h"

namespace {

sockaddr_in Loopback(USHORT port = 0) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

sockaddr* Raw(sockaddr_in& a) { return reinterpret_cast<sockaddr*>(&a); }

sockaddr_in NameOf(SOCKET s) {
  sockaddr_in a{};
  int length = sizeof a;
  getsockname(s, Raw(a), &length);
  return a;
}

SOCKET Bound(int type) {
  SOCKET s = WSASocketW(AF_INET, type, 0, nullptr, 0, WSA_FLAG_OVERLAPPED);
  sockaddr_in a = Loopback();
  if (s != INVALID_SOCKET && bind(s, Raw(a), sizeof a) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

struct Dequeued {
  BOOL ok = FALSE;
  DWORD error = 0;
  DWORD bytes = 0;
  LPOVERLAPPED overlapped = nullptr;
};

// Started sockets, a port, and every socket made through the fixture closed at the end.
class SocketsWinsock : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    port_ = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);
  }
  void TearDown() override {
    for (SOCKET s : sockets_) closesocket(s);
    CloseHandle(port_);
    WSACleanup();
  }
  SOCKET Make(int type, bool associate = true) {
    SOCKET s = Bound(type);
    if (s == INVALID_SOCKET) return s;
    sockets_.push_back(s);
    if (associate) CreateIoCompletionPort(reinterpret_cast<HANDLE>(s), port_, s, 0);
    return s;
  }
  // A connected pair: the client made here (associated with the port) and the accepted side.
  void Pair(SOCKET* client, SOCKET* server) {
    SOCKET listener = Make(SOCK_STREAM, false);
    ASSERT_EQ(listen(listener, 4), 0);
    *client = Make(SOCK_STREAM);
    sockaddr_in to = NameOf(listener);
    ASSERT_EQ(connect(*client, Raw(to), sizeof to), 0);
    *server = accept(listener, nullptr, nullptr);
    ASSERT_NE(*server, INVALID_SOCKET);
    sockets_.push_back(*server);
  }
  // From `port` (the fixture's by default).
  Dequeued Next(DWORD timeoutMs = 20000, HANDLE port = nullptr) {
    Dequeued d;
    ULONG_PTR key = 0;
    d.ok = GetQueuedCompletionStatus(port ? port : port_, &d.bytes, &key, &d.overlapped, timeoutMs);
    d.error = d.ok ? 0 : GetLastError();
    return d;
  }

  HANDLE port_ = nullptr;
  std::vector<SOCKET> sockets_;
};

TEST_F(SocketsWinsock, PendingAndImmediateDatagramReceivesCompleteThroughThePortWithTheSender) {
  SOCKET receiver = Make(SOCK_DGRAM), sender = Make(SOCK_DGRAM, false);
  sockaddr_in to = NameOf(receiver);
  char data[64];
  WSABUF buffer{sizeof data, data};
  sockaddr_in from{};
  int fromLength = sizeof from;
  DWORD flags = 0;
  OVERLAPPED pending{};
  ASSERT_EQ(WSARecvFrom(receiver, &buffer, 1, nullptr, &flags, Raw(from), &fromLength, &pending, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSA_IO_PENDING);
  ASSERT_EQ(sendto(sender, "hello", 5, 0, Raw(to), sizeof to), 5);
  Dequeued d = Next();
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.overlapped, &pending);
  EXPECT_EQ(d.bytes, 5u);
  EXPECT_EQ(std::string(data, 5), "hello");
  EXPECT_EQ(from.sin_port, NameOf(sender).sin_port);
  EXPECT_EQ(fromLength, static_cast<int>(sizeof from));

  // A datagram already waiting completes the call at once, and the port still hears of it.
  ASSERT_EQ(sendto(sender, "again", 5, 0, Raw(to), sizeof to), 5);
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    char peek[64];
    ULONG on = 1, off = 0;
    ioctlsocket(receiver, FIONBIO, &on);
    const int got = recv(receiver, peek, sizeof peek, MSG_PEEK);
    ioctlsocket(receiver, FIONBIO, &off);
    return got == 5;
  }));
  OVERLAPPED immediate{};
  DWORD got = 0;
  ASSERT_EQ(WSARecvFrom(receiver, &buffer, 1, &got, &flags, Raw(from), &fromLength, &immediate, nullptr), 0);
  EXPECT_EQ(got, 5u);
  d = Next();
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.overlapped, &immediate);
  EXPECT_EQ(std::string(data, 5), "again");
}

TEST_F(SocketsWinsock, OversizeDatagramCompletesTruncatedWithNoBytesAndTheNextOneArrives) {
  SOCKET receiver = Make(SOCK_DGRAM), sender = Make(SOCK_DGRAM, false);
  sockaddr_in to = NameOf(receiver);
  char data[16];
  WSABUF buffer{sizeof data, data};
  DWORD flags = 0;
  OVERLAPPED first{}, second{};
  ASSERT_EQ(WSARecv(receiver, &buffer, 1, nullptr, &flags, &first, nullptr), SOCKET_ERROR);
  const std::string big(100, 'x');
  ASSERT_EQ(sendto(sender, big.data(), 100, 0, Raw(to), sizeof to), 100);
  Dequeued d = Next();
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.overlapped, &first);
  EXPECT_EQ(d.error, static_cast<DWORD>(WSAEMSGSIZE));
  EXPECT_EQ(d.bytes, 0u);

  ASSERT_EQ(WSARecv(receiver, &buffer, 1, nullptr, &flags, &second, nullptr), SOCKET_ERROR);
  ASSERT_EQ(sendto(sender, "small", 5, 0, Raw(to), sizeof to), 5);
  d = Next();
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.bytes, 5u);
}

TEST_F(SocketsWinsock, ClosingCompletesEveryPendingOperationAsAborted) {
  SOCKET s = Make(SOCK_DGRAM);
  char data[3][32];
  WSABUF buffers[3];
  OVERLAPPED records[3]{};
  DWORD flags = 0;
  for (int i = 0; i < 3; ++i) {
    buffers[i] = WSABUF{sizeof data[i], data[i]};
    ASSERT_EQ(WSARecv(s, &buffers[i], 1, nullptr, &flags, &records[i], nullptr), SOCKET_ERROR);
    ASSERT_EQ(WSAGetLastError(), WSA_IO_PENDING);
  }
  ASSERT_EQ(closesocket(s), 0);
  sockets_.clear();
  for (int i = 0; i < 3; ++i) {
    Dequeued d = Next();
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, static_cast<DWORD>(WSA_OPERATION_ABORTED));
    EXPECT_EQ(d.overlapped, &records[i]);
  }
  EXPECT_EQ(WSARecv(s, &buffers[0], 1, nullptr, &flags, &records[0], nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);
}

TEST_F(SocketsWinsock, GatherSendArrivesWholeAndInOrderEvenWhenTheSocketFillsUp) {
  SOCKET client, server;
  ASSERT_NO_FATAL_FAILURE(Pair(&client, &server));
  // Far more than the socket buffers hold: the send stays pending while the peer reads.
  std::string head = "head:", body(4 << 20, '\0'), tail = ":tail";
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7);
  WSABUF pieces[3] = {{static_cast<ULONG>(head.size()), head.data()},
                      {static_cast<ULONG>(body.size()), body.data()},
                      {static_cast<ULONG>(tail.size()), tail.data()}};
  OVERLAPPED record{};
  const int started = WSASend(client, pieces, 3, nullptr, 0, &record, nullptr);
  ASSERT_TRUE(started == 0 || WSAGetLastError() == WSA_IO_PENDING);
  std::string received;
  char chunk[65536];
  while (received.size() < head.size() + body.size() + tail.size()) {
    const int got = recv(server, chunk, sizeof chunk, 0);
    ASSERT_GT(got, 0);
    received.append(chunk, static_cast<size_t>(got));
  }
  EXPECT_TRUE(received == head + body + tail);
  Dequeued d = Next();
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.overlapped, &record);
  EXPECT_EQ(d.bytes, received.size());
}

TEST_F(SocketsWinsock, PeerCloseCompletesAStreamReceiveWithZeroBytes) {
  SOCKET client, server;
  ASSERT_NO_FATAL_FAILURE(Pair(&client, &server));
  char data[16];
  WSABUF buffer{sizeof data, data};
  DWORD flags = 0;
  OVERLAPPED record{};
  ASSERT_EQ(WSARecv(client, &buffer, 1, nullptr, &flags, &record, nullptr), SOCKET_ERROR);
  ASSERT_EQ(WSAGetLastError(), WSA_IO_PENDING);
  closesocket(server);
  Dequeued d = Next();
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.overlapped, &record);
  EXPECT_EQ(d.bytes, 0u);
}

TEST_F(SocketsWinsock, AbortiveCloseResetsThePeer) {
  SOCKET client, server;
  ASSERT_NO_FATAL_FAILURE(Pair(&client, &server));
  linger hard{};
  hard.l_onoff = 1;
  hard.l_linger = 0;
  ASSERT_EQ(setsockopt(server, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard), 0);
  closesocket(server);
  char data[16];
  EXPECT_EQ(recv(client, data, sizeof data, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

TEST_F(SocketsWinsock, BlockingReceiveEndsWithTheTimeOutOfThePlatformClock) {
  SOCKET s = Make(SOCK_DGRAM, false);
  const DWORD timeout = 1500;
  ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout), 0);
  DWORD read = 0;
  int length = sizeof read;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&read), &length), 0);
  EXPECT_EQ(read, 1500u);

  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  std::atomic<int> result{0}, error{0};
  std::thread waiter([&] {
    char data[8];
    result = recv(s, data, sizeof data, 0);
    error = WSAGetLastError();
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));
  clock.Advance(1500);
  waiter.join();
  EXPECT_EQ(result.load(), SOCKET_ERROR);
  EXPECT_EQ(error.load(), WSAETIMEDOUT);
}

// Receives kept pending on one socket, each re-armed when its completion is taken; datagrams are
// numbered, sent with at most `window` of them not yet taken.
class PendingReceives {
 public:
  static constexpr int kPending = 4;
  explicit PendingReceives(SOCKET s) : s_(s) {
    for (int i = 0; i < kPending; ++i) Arm(i);
  }
  // Which receive a completion belongs to, -1 for none of these.
  int IndexOf(LPOVERLAPPED overlapped) const {
    for (int i = 0; i < kPending; ++i) {
      if (overlapped == &records_[i]) return i;
    }
    return -1;
  }
  int NumberIn(int i) const {
    int n;
    std::memcpy(&n, data_[i], sizeof n);
    return n;
  }
  bool Arm(int i) {
    records_[i] = OVERLAPPED{};
    WSABUF buffer{sizeof data_[i], data_[i]};
    DWORD flags = 0;
    return WSARecvFrom(s_, &buffer, 1, nullptr, &flags, nullptr, nullptr, &records_[i], nullptr) == 0 ||
           WSAGetLastError() == WSA_IO_PENDING;
  }

 private:
  SOCKET s_;
  OVERLAPPED records_[kPending];
  char data_[kPending][16];
};

void SendNumbered(SOCKET sender, SOCKET receiver, int count, int window, const std::atomic<int>& taken) {
  sockaddr_in to = NameOf(receiver);
  for (int n = 0; n < count; ++n) {
    while (n - taken.load() >= window) std::this_thread::yield();
    sendto(sender, reinterpret_cast<const char*>(&n), sizeof n, 0, Raw(to), sizeof to);
  }
}

// Waiters without a time-out wait on the sockets themselves: one waiter sees every datagram in
// the order sent, several see each exactly once, and closing the port ends them all.
TEST_F(SocketsWinsock, WaitersThatPollTheSocketsThemselvesLoseAndReorderNothing) {
  constexpr int kDatagrams = 3000;
  for (int waiters : {1, 6}) {
    SCOPED_TRACE(waiters);
    SOCKET receiver = Make(SOCK_DGRAM), sender = Make(SOCK_DGRAM, false);
    PendingReceives receives(receiver);
    std::atomic<int> taken{0}, abandoned{0};
    std::mutex seenLock;
    std::vector<int> seen;
    std::vector<std::thread> threads;
    const HANDLE round = port_;  // the fixture's is replaced while the waiters still run
    for (int w = 0; w < waiters; ++w)
      threads.emplace_back([&] {
        for (;;) {
          Dequeued d = Next(INFINITE, round);
          const int i = receives.IndexOf(d.overlapped);
          if (i < 0) {
            if (!d.ok && d.error == ERROR_ABANDONED_WAIT_0) ++abandoned;
            return;
          }
          {
            std::lock_guard<std::mutex> guard(seenLock);
            seen.push_back(receives.NumberIn(i));
          }
          receives.Arm(i);
          ++taken;
        }
      });
    SendNumbered(sender, receiver, kDatagrams, waiters == 1 ? 3 : 16, taken);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return taken.load() == kDatagrams; }));
    HANDLE port = port_;
    port_ = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);  // for the next round and TearDown
    CloseHandle(port);
    for (auto& t : threads) t.join();
    closesocket(receiver);  // its receives still pending write into records that end with this round
    sockets_.erase(std::find(sockets_.begin(), sockets_.end(), receiver));
    EXPECT_EQ(abandoned.load(), waiters);
    ASSERT_EQ(seen.size(), static_cast<size_t>(kDatagrams));
    if (waiters == 1) {
      for (int n = 0; n < kDatagrams; ++n) ASSERT_EQ(seen[n], n);
    } else {
      std::sort(seen.begin(), seen.end());
      EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
      EXPECT_EQ(seen.back(), kDatagrams - 1);
    }
  }
}

// The datagrams a waiter's poll brings in are its own to take after its job; when that job
// blocks, another waiter still gets them (the poll's thread is not waited for indefinitely).
TEST_F(SocketsWinsock, AWaiterHeldUpInAJobLeavesTheRestOfItsPollToAnother) {
  SOCKET receiver = Make(SOCK_DGRAM), sender = Make(SOCK_DGRAM, false);
  PendingReceives receives(receiver);
  std::atomic<int> taken{0};
  std::atomic<bool> release{false};
  std::vector<std::thread> waiters;
  const HANDLE port = port_;  // the fixture's is replaced while the waiters still run
  for (int w = 0; w < 2; ++w)
    waiters.emplace_back([&] {
      for (;;) {
        Dequeued d = Next(INFINITE, port);
        if (receives.IndexOf(d.overlapped) < 0) return;
        if (taken++ == 0) {
          while (!release) std::this_thread::yield();  // the first job runs until the test ends
        }
      }
    });
  sockaddr_in to = NameOf(receiver);
  for (int n = 0; n < PendingReceives::kPending; ++n) {
    ASSERT_EQ(sendto(sender, reinterpret_cast<const char*>(&n), sizeof n, 0, Raw(to), sizeof to),
              static_cast<int>(sizeof n));
  }
  EXPECT_TRUE(TestEnv::WaitFor([&] { return taken.load() == PendingReceives::kPending; }));
  release = true;
  port_ = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);  // for TearDown
  CloseHandle(port);
  for (auto& t : waiters) t.join();
  closesocket(receiver);  // its receives still pending write into records that end with this test
  sockets_.erase(std::find(sockets_.begin(), sockets_.end(), receiver));
}

// Once its port is gone, a socket the port watched is watched by the layer again: a blocking
// receive on it still sees its datagram.
TEST_F(SocketsWinsock, ASocketOutlivingItsPortStillReceives) {
  SOCKET receiver = Make(SOCK_DGRAM), sender = Make(SOCK_DGRAM, false);
  std::thread poller([&] { Next(INFINITE); });
  CloseHandle(port_);
  poller.join();
  port_ = nullptr;
  const DWORD timeout = 60000;
  ASSERT_EQ(setsockopt(receiver, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout), 0);
  Platform::ManualClock clock;  // lets the test see the reader inside its wait
  Platform::ScopedClock scoped(clock);
  std::atomic<int> got{0};
  std::thread reader([&] {
    char data[8];
    got = recv(receiver, data, sizeof data, 0);
  });
  sockaddr_in to = NameOf(receiver);
  // Sent once the reader waits, so the datagram must come through readiness, not at once.
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));
  ASSERT_EQ(sendto(sender, "late", 4, 0, Raw(to), sizeof to), 4);
  reader.join();
  EXPECT_EQ(got.load(), 4);
}

TEST_F(SocketsWinsock, NonBlockingCallsSayTheyWouldBlock) {
  SOCKET s = Make(SOCK_DGRAM, false);
  ULONG on = 1;
  ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
  char data[8];
  EXPECT_EQ(recv(s, data, sizeof data, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST_F(SocketsWinsock, ClosingInterruptsABlockedAccept) {
  SOCKET listener = Make(SOCK_STREAM, false);
  ASSERT_EQ(listen(listener, 1), 0);
  const DWORD timeout = 60000;  // lets the test see the accept waiting on the manual clock
  setsockopt(listener, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  std::atomic<bool> ended{false};
  std::atomic<int> error{0};
  std::thread waiter([&] {
    if (accept(listener, nullptr, nullptr) == INVALID_SOCKET) error = WSAGetLastError();
    ended = true;
  });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));
  closesocket(listener);
  sockets_.clear();
  waiter.join();
  EXPECT_TRUE(ended);
  EXPECT_EQ(error.load(), WSAEINTR);
}

TEST_F(SocketsWinsock, ConnectionRefusedAndUnknownSocketsReportWinsockNumbers) {
  SOCKET unused = Make(SOCK_STREAM, false);
  sockaddr_in nobody = NameOf(unused);  // bound, not listening
  SOCKET client = Make(SOCK_STREAM, false);
  EXPECT_EQ(connect(client, Raw(nobody), sizeof nobody), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
  EXPECT_EQ(send(static_cast<SOCKET>(12345), "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST(SocketsStartup, SocketsNeedStartupAndCleanupIsCounted) {
  EXPECT_EQ(WSASocketW(AF_INET, SOCK_DGRAM, 0, nullptr, 0, WSA_FLAG_OVERLAPPED), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  WSADATA data;
  EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), WSAVERNOTSUPPORTED);
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
  SOCKET s = WSASocketW(AF_INET, SOCK_DGRAM, 0, nullptr, 0, WSA_FLAG_OVERLAPPED);
  EXPECT_NE(s, INVALID_SOCKET);
  closesocket(s);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

}  // namespace

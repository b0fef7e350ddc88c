// What the socket tests share: Winsock and the task engine running, a loopback peer driven with
// plain blocking calls, a receive wrapper that counts completions, and a record of callbacks.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/winsock/Winsock.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/SocketTemplates.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "support/TestSupport.h"

namespace SocketTest {

// Receive completions seen by CountedRepeatTask, across all sockets of the test.
inline std::atomic<int>& ReceiveCompletions() {
  static std::atomic<int> count{0};
  return count;
}

// RepeatTask that counts its completions, so a test knows a receive has happened before it
// sends the next piece.
template <class T>
class CountedRepeatTask : public Netlib::RepeatTask<T> {
 public:
  void DoComplete() override {
    Netlib::RepeatTask<T>::DoComplete();
    ++ReceiveCompletions();
  }
};

struct Received {
  int error;
  Netlib::SocketAddress from;
  std::string data;
};

// Callbacks run on engine workers; the test reads what they saw.
class Recorder {
 public:
  void Add(int error, const Netlib::SocketAddress& from, const char* data, int length) {
    std::lock_guard<std::mutex> guard(lock_);
    seen_.push_back(Received{error, from, std::string(data ? data : "", data ? static_cast<size_t>(length) : 0)});
  }
  std::vector<Received> Seen() {
    std::lock_guard<std::mutex> guard(lock_);
    return seen_;
  }
  size_t Count() { return Seen().size(); }
  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    seen_.clear();
  }

 private:
  std::mutex lock_;
  std::vector<Received> seen_;
};

inline Netlib::SocketAddress Loopback(uint16_t hostPort = 0) { return Netlib::SocketAddress(0x7F000001, hostPort); }

inline Netlib::BufferList Buffers(const std::vector<std::string>& pieces) {
  Netlib::BufferList list;
  for (const std::string& piece : pieces) {
    boost::shared_array<char> bytes(new char[piece.size()]);
    std::copy(piece.begin(), piece.end(), bytes.get());
    list.emplace_back(bytes, static_cast<DWORD>(piece.size()));
  }
  return list;
}

class SocketsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(4);
    ReceiveCompletions() = 0;
  }
  void TearDown() override {
    for (SOCKET s : peers_) closesocket(s);
    Netlib::TaskEngine::Instance().Stop();
    WSACleanup();
  }

  // A loopback listener; its address is written to *address.
  SOCKET Listen(Netlib::SocketAddress* address) {
    SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED);
    sockaddr_in at;
    Loopback().ToSockaddr(&at);
    bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
    listen(s, 4);
    NetHelper::GetLocalAddress(s, address);
    peers_.push_back(s);
    return s;
  }
  SOCKET Accept(SOCKET listener) {
    SOCKET s = accept(listener, nullptr, nullptr);
    peers_.push_back(s);
    return s;
  }
  // A TCP connection: the client side for the socket under test, the peer side for the test.
  SOCKET Connect(SOCKET* peer) {
    Netlib::SocketAddress server, local = Loopback();
    SOCKET listener = Listen(&server);
    SOCKET client = NetHelper::CreateTcpAndConnect(&local, server);
    *peer = Accept(listener);
    return client;
  }
  static void SendAll(SOCKET peer, const std::string& bytes) {
    ASSERT_EQ(send(peer, bytes.data(), static_cast<int>(bytes.size()), 0), static_cast<int>(bytes.size()));
  }

  std::vector<SOCKET> peers_;
};

}  // namespace SocketTest

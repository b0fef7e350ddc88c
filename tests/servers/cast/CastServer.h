// The cast server for tests, on loopback UDP: a join (type 15) registers its sender's address as a
// member of the packet's session, a leave (type 17) removes it, and a fragment (type 18) goes
// unchanged to every other member of its session. It counts joins, leaves and forwarded
// datagrams. A client behind the TU relay reaches it through the relay's datagrams.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "Tessel/net/engine/SocketAddress.h"

namespace TestServers {

class CastServer {
 public:
  // Runs once the constructor returns; throws std::runtime_error when it cannot bind.
  explicit CastServer(const std::string& host = "127.0.0.1", uint16_t port = 0);
  ~CastServer();
  CastServer(const CastServer&) = delete;
  CastServer& operator=(const CastServer&) = delete;

  Netlib::SocketAddress Address() const { return address_; }
  int Joins() const { return joins_.load(); }
  int Leaves() const { return leaves_.load(); }
  int Forwarded() const { return forwarded_.load(); }
  // Members of a session now.
  size_t Members(uint32_t session);

 private:
  void Run();
  void Handle(const unsigned char* data, int length, const Netlib::SocketAddress& from);

  Netlib::SocketAddress address_;
  int socket_ = -1;
  std::mutex lock_;
  std::map<uint32_t, std::set<std::pair<uint32_t, uint16_t>>> sessions_;
  std::atomic<bool> stop_{false};
  std::atomic<int> joins_{0};
  std::atomic<int> leaves_{0};
  std::atomic<int> forwarded_{0};
  std::thread thread_;
};

}  // namespace TestServers

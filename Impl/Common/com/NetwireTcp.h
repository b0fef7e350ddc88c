// The TCP socket objects (types 1 and 9): a reader thread that hands on every block and reports
// a loss once, and a writer thread that sends the queued blocks in order.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "Common/com/NetwireBase.h"
#include "Platform/winsock/WinsockTypes.h"

class NetwireTcp : public NetwireBase {
 public:
  explicit NetwireTcp(int type) : type_(type) {}
  ~NetwireTcp() override { SF_Close(); }
  NetwireTcp(const NetwireTcp&) = delete;
  NetwireTcp& operator=(const NetwireTcp&) = delete;

  int SF_Connect(int mode) override;
  void SF_Close() override;
  int IO_TCPSend(const char* data, int len, int priority, int timeout) override;
  int IO_UDPSend(const char* data, int len, int timeout) override;

 private:
  int Queue(const char* data, int len, bool droppable);
  void Read(SOCKET s);
  void Write(SOCKET s);

  const int type_;

  std::mutex lock_;  // the queue and the state of the connection
  std::condition_variable wake_;
  std::deque<std::string> queue_;  // framed blocks not yet handed to the system
  SOCKET socket_ = INVALID_SOCKET;
  bool closing_ = false;
  std::thread reader_, writer_;
};

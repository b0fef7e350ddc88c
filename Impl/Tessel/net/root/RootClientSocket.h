// One synchronous request to a directory server: connect, send the request as one RX frame, wait
// for the one reply frame of the same type and read it into the reply record, close. Every
// request has a connection of its own.
#pragma once

#include <atomic>

#include "Tessel/net/engine/FrameSplitter.h"
#include "Tessel/net/root/RootData.h"
#include "Tessel/net/root/RootHeader.h"
#include "Tessel/net/engine/SocketAddress.h"
#include "Tessel/net/engine/SocketTemplates.h"

namespace ROOT {

// Results of ExecuteRequest besides 0 (the reply was read) and the system's error codes.
enum RequestResult {
  kRequestFailed = -1,     // no connection, closed without a reply, or a reply of another type
  kRequestTimedOut = -2,   // no reply within kReplyTimeoutMs
  kRequestBadMagic = Netlib::kFrameWrongMagic,
  kRequestTooLong = Netlib::kFrameTooLong,
};

const DWORD kReplyTimeoutMs = 30000;

// The socket of one exchange, used as Netlib::SocketWrap<RootClientSocket>. Its handlers run on
// engine workers; the first outcome is the one kept, so a close of the connection after the reply
// cannot turn a success into a failure.
class RootClientSocket
    : public Netlib::TcpSocketT<RootClientSocket, Netlib::EmptyTask, Netlib::RepeatTask> {
 public:
  RootClientSocket();
  ~RootClientSocket();
  RootClientSocket(const RootClientSocket&) = delete;
  RootClientSocket& operator=(const RootClientSocket&) = delete;

  void SetReply(RootData* reply) { reply_.store(reply); }
  bool IsDone() const { return done_.load(); }
  int Result() const { return result_.load(); }
  // Until the outcome is recorded or the time is up (on the platform's clock); whether it is.
  bool WaitDone(DWORD timeoutMs) const;

  void OnSent(Netlib::TcpSendTask* task);
  void OnRecv(Netlib::TcpRecvTask* task, const char* data, int length);

 private:
  void OnFrame(const char* frame, uint32_t total);
  // Records the outcome unless one is recorded already: the result before the flag.
  void Finish(int result);

  std::atomic<int> result_{0};
  std::atomic<bool> finishing_{false};
  std::atomic<bool> done_{false};
  HANDLE doneEvent_;  // set with done_
  std::atomic<RootData*> reply_{nullptr};
  Netlib::FrameSplitter<RxFrameHeader> splitter_;  // touched only by the one receive task
};

// One exchange with `server`: 0 when a reply of the request's type was read into `reply` (the
// client passes the request itself), else a RequestResult or the error of a failed send or
// receive. Blocks the calling thread for the connect and up to kReplyTimeoutMs for the reply.
int ExecuteRequest(const Netlib::SocketAddress& server, RootData& request, RootData& reply);

}  // namespace ROOT

// The socket objects of the socket communication library, made and destroyed by CCom_Manager.
//
// Wire form (ours: both ends of a connection are this library). On the TCP types every block
// travels behind its length, a u32 little-endian, so the peer's receiver gets each block whole
// and as it was sent, whatever its size (up to kLargestBlock) and however the stream was cut.
// Type 3 is a connection of datagrams with reliable and unreliable blocks: see UdpStream.h.
#pragma once

#include <cstdint>

class ICom_Base;

// What the library calls, on its own threads. Only the first (a block received) and the third
// (the connection was lost) are called by the library's types; the others exist for the
// receivers that need them and do nothing.
class ICom_Reciver {
 public:
  virtual ~ICom_Reciver() = default;
  virtual void ON_RecvData(const char* /*data*/, int /*len*/, ICom_Base* /*socket*/, void* /*context*/) {}
  virtual void ON_Connected(ICom_Base* /*socket*/, void* /*context*/) {}
  virtual void ON_ConnectClosed(ICom_Base* /*socket*/, void* /*context*/) {}
  virtual void ON_Accepted(ICom_Base* /*socket*/, void* /*context*/) {}
  virtual void ON_Sent(ICom_Base* /*socket*/, void* /*context*/) {}
  virtual void ON_Error(ICom_Base* /*socket*/, int /*error*/, void* /*context*/) {}
};

class ICom_Base {
 public:
  enum Param {
    kParamAddress = 1,       // the peer's IPv4 address, network order
    kParamPort = 2,          // the peer's port, network order
    kParamReceiver = 9,      // the ICom_Reciver*
    kParamSendBlock = 37,    // bytes handed to one system send
    kParamRecvBuffer = 38,   // the system's receive buffer
    kParamConnectTimeout = 48,  // milliseconds
  };
  static constexpr int kLargestBlock = 16 * 1024 * 1024;
  // A type 1 socket drops datagram sends while this many sends wait.
  static constexpr int kMostWaiting = 100;

  virtual ~ICom_Base() = default;
  // Nonzero when the parameter is known.
  virtual int IO_SetParam(int id, intptr_t value) = 0;
  // Connects to the address and port set; nonzero on success. A connected socket is closed first.
  virtual int SF_Connect(int mode) = 0;
  // Ends the connection, keeping the object: it may connect again. No loss is reported.
  virtual void SF_Close() = 0;
  // Queues the block to be sent reliably; nonzero when queued.
  virtual int IO_TCPSend(const char* data, int len, int priority, int timeout) = 0;
  // The send that may drop: see the socket types of CCom_Manager.
  virtual int IO_UDPSend(const char* data, int len, int timeout) = 0;
};

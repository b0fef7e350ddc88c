// The TCP socket of the meeting-server link: the received stream cut into meeting frames (the
// 20-byte header: magic 0x5852, then the total length with the header), each handed on with the
// receive that completed it. A stream that cannot be cut is reported once as an empty receive.
#pragma once

#include <cstdint>

#include "Tessel/net/engine/FrameSplitter.h"
#include "Tessel/net/engine/SocketTemplates.h"

namespace MEET {

struct McuHeader {
  static constexpr uint16_t kMagic = 0x5852;
  static constexpr int kHeaderSize = 20;
  static constexpr uint32_t kLargestTotal = 10000000;

  static bool HasMagic(const char* header);
  // Unsigned: a negative length reads as one far above the largest.
  static uint32_t TotalOf(const char* header);
};

typedef Netlib::FrameSplitter<McuHeader> McuFrameSplitter;

class McuTcpSocket : public Netlib::TcpSocketT<McuTcpSocket, Netlib::EmptyTask, Netlib::RepeatTask> {
 public:
  // Replaces the template's delivery: the chunk goes through the splitter, and the bound handler
  // gets (task, frame, length) per frame, or (task, nullptr, 0) when the link has failed.
  void OnRecv(Netlib::TcpRecvTask* task, const char* data, int length);

 private:
  void Deliver(Netlib::TcpRecvTask* task, const char* data, int length);

  // One receive is outstanding at a time, so the splitter is never entered twice at once.
  McuFrameSplitter splitter_;
};

}  // namespace MEET

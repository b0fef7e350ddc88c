#include "Tessel/meeting/McuTcpSocket.h"

#include "Common/LogHelper.h"

namespace MEET {
namespace {

uint32_t ReadLe(const char* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(at[i]);
  return value;
}

}  // namespace

bool McuHeader::HasMagic(const char* header) { return ReadLe(header, 2) == kMagic; }

uint32_t McuHeader::TotalOf(const char* header) { return ReadLe(header + 2, 4); }

void McuTcpSocket::OnRecv(Netlib::TcpRecvTask* task, const char* data, int length) {
  if (task->GetError() || length <= 0) {
    CLogHelper::Log(8, L"McuTcpSocket::OnRecv()", L"Error=%d", task->GetError());
    Deliver(task, nullptr, 0);
    return;
  }
  const size_t position = splitter_.Pending();
  const int result = splitter_.Feed(data, static_cast<size_t>(length), [this, task](const char* frame, uint32_t total) {
    Deliver(task, frame, static_cast<int>(total));
  });
  if (result == 0) return;
  task->SetError(result);
  CLogHelper::Log(8, L"McuTcpSocket::OnRecv()", L"Spliter Error=%d,P=%d,nLen=%d", result, static_cast<int>(position),
                  length);
  Deliver(task, nullptr, 0);
}

void McuTcpSocket::Deliver(Netlib::TcpRecvTask* task, const char* data, int length) {
  if (GetSocket() != INVALID_SOCKET && received_) received_(task, data, length);
}

}  // namespace MEET

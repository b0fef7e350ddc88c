// What the library's socket objects share: the parameters a caller sets before connecting.
#pragma once

#include <cstddef>

#include "Common/com/Netwire.h"
#include "Platform/winsock/Sockets.h"

class NetwireBase : public ICom_Base {
 public:
  int IO_SetParam(int id, intptr_t value) override;

 protected:
  // The server's address as the parameters name it.
  sockaddr_in Peer() const;

  ICom_Reciver* receiver_ = nullptr;
  uint32_t address_ = 0;
  uint16_t port_ = 0;
  size_t sendBlock_ = 0;  // 0: the object's own choice
  int recvBuffer_ = 0;
  int connectTimeout_ = 0;
};

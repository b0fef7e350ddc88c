#include "Common/com/NetwireBase.h"

int NetwireBase::IO_SetParam(int id, intptr_t value) {
  switch (id) {
    case kParamReceiver:
      receiver_ = reinterpret_cast<ICom_Reciver*>(value);
      return 1;
    case kParamAddress:
      address_ = static_cast<uint32_t>(value);
      return 1;
    case kParamPort:
      port_ = static_cast<uint16_t>(value);
      return 1;
    case kParamSendBlock:
      sendBlock_ = value > 0 ? static_cast<size_t>(value) : 0;
      return 1;
    case kParamRecvBuffer:
      recvBuffer_ = static_cast<int>(value);
      return 1;
    case kParamConnectTimeout:
      connectTimeout_ = static_cast<int>(value);
      return 1;
    default:
      return 0;
  }
}

sockaddr_in NetwireBase::Peer() const {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr.s_addr = address_;
  peer.sin_port = port_;
  return peer;
}

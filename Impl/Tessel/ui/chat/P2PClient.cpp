#include "Tessel/ui/chat/P2PClient.h"

#include "Common/LogHelper.h"

namespace MSGR {

P2PClient::P2PClient(int ownId, int peerId, int direction, STUN::StateCallback onState, STUN::DataCallback onData)
    : ownId_(ownId),
      peerId_(peerId),
      stun_(ownId, peerId, direction, std::move(onState), [this](int index, int error) { OnSent(index, error); },
            std::move(onData)) {
  CLogHelper::Log(8, L"P2PClient::P2PClient()", L"_______P2P CLIENT(%d) CREATE________", peerId_);
}

P2PClient::~P2PClient() {
  stun_.Close();
  CLogHelper::Log(8, L"P2PClient::~P2PClient()", L"_______P2P CLIENT(%d) DESTORY________", peerId_);
}

void P2PClient::OnSent(int index, int error) {
  if (error) CLogHelper::Log(1, L"P2PClient::OnSent()", L"Send Packet - INDEX:%d Err:%d", index, error);
}

}  // namespace MSGR

#include "Tessel/meeting/MeetClient.h"

namespace MEET {

// Each link's destructor disconnects it first.
CMeetClient::~CMeetClient() = default;

void CMeetClient::SetConnectInfo(const MeetConnectInfo& info) {
  connectInfo_ = info;
  if (info.meetKind == kPrivateMeeting) videoFragmentSize_ = kPrivateVideoFragmentSize;
}

}  // namespace MEET

#include "Tessel/meeting/MeetClient.h"

namespace MEET {

void CMeetClient::SetConnectInfo(const MeetConnectInfo& info) {
  connectInfo_ = info;
  if (info.meetKind == kPrivateMeeting) videoFragmentSize_ = kPrivateVideoFragmentSize;
}

}  // namespace MEET

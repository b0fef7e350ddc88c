#include "Tessel/meeting/MeetClient.h"

namespace MEET {

void CMeetClient::SetConnectInfo(const MeetConnectInfo& info) {
  connectInfo_ = info;
  if (info.kind == kPrivateMeeting) videoFragmentSize_ = kPrivateVideoFragmentSize;
}

}  // namespace MEET

// The meeting client: the network and media engine of one meeting. The meeting window derives
// from it and hands it the meeting's connection record before anything connects.
#pragma once

#include "Tessel/meeting/MeetConnectInfo.h"

namespace MEET {

class CMeetClient {
 public:
  static constexpr int kPrivateMeeting = 17;
  static constexpr int kVideoFragmentSize = 2097152;
  // A private meeting's video goes over the client's own datagram links.
  static constexpr int kPrivateVideoFragmentSize = 1400;

  // The client keeps its own copy for the whole meeting.
  void SetConnectInfo(const MeetConnectInfo& info);
  const MeetConnectInfo& GetConnectInfo() const { return connectInfo_; }
  // The largest video payload of one packet.
  int GetVideoFragmentSize() const { return videoFragmentSize_; }

 private:
  MeetConnectInfo connectInfo_;
  int videoFragmentSize_ = kVideoFragmentSize;
};

}  // namespace MEET

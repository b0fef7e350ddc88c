// How the links over the socket library report to the meeting client, on each link's worker.
#pragma once

namespace MEET {

class IClientCallback {
 public:
  enum State { kLost = 0, kBack = 1, kGaveUp = 2 };
  virtual ~IClientCallback() = default;
  virtual void OnLinkData(const char* data, int len, void* link) = 0;
  virtual void OnLinkState(int state, void* link) = 0;
};

}  // namespace MEET

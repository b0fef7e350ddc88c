#include "Tessel/ui/meeting/MeetSeats.h"

#include <algorithm>

namespace MeetSeats {

bool IsChairman(const MEET::CMeetClient& client, int userId) {
  return userId != 0 && static_cast<uint32_t>(userId) == client.GetConnectInfo().chairmanId;
}

int MemberAt(const MEET::CMeetClient& client, int position) {
  if (position == 0) return static_cast<int>(client.GetConnectInfo().chairmanId);
  const std::vector<int>& queue = client.MicHolders();
  if (position < 0 || static_cast<size_t>(position) > queue.size()) return 0;
  return queue[static_cast<size_t>(position) - 1];
}

int SpeakerCount(const MEET::CMeetClient& client) {
  return static_cast<int>(client.MicHolders().size()) + (client.GetConnectInfo().chairmanId != 0 ? 1 : 0);
}

int PositionOf(const MEET::CMeetClient& client, int userId) {
  if (IsChairman(client, userId)) return 0;
  const std::vector<int>& queue = client.MicHolders();
  const auto found = std::find(queue.begin(), queue.end(), userId);
  return found == queue.end() ? -1 : 1 + static_cast<int>(found - queue.begin());
}

MicState MicStateOf(const MEET::CMeetClient& client, int userId) {
  const int position = PositionOf(client, userId);
  if (position == 0) return kChairman;
  if (position < 0) return kNoMic;
  return static_cast<uint32_t>(position) <= client.GetConnectInfo().micCount ? kHoldsMic : kWaiting;
}

}  // namespace MeetSeats

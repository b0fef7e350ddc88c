#include "Tessel/meeting/PacketAssembler.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace MEET {

struct PacketAssembler::PacketItem {
  explicit PacketItem(int frameLength) : buffer(new char[frameLength + 4]()), length(frameLength) {}

  // Counts only bytes not received before, so a repeated fragment cannot stand in for a lost one;
  // false when every byte of [begin, end) had arrived already.
  bool Receive(int begin, int end) {
    int covered = 0, mergedBegin = begin, mergedEnd = end;
    auto it = ranges.upper_bound(begin);
    if (it != ranges.begin() && std::prev(it)->second >= begin) --it;
    while (it != ranges.end() && it->first <= end) {
      covered += std::max(0, std::min(end, it->second) - std::max(begin, it->first));
      mergedBegin = std::min(mergedBegin, it->first);
      mergedEnd = std::max(mergedEnd, it->second);
      it = ranges.erase(it);
    }
    ranges[mergedBegin] = mergedEnd;
    const int fresh = end - begin - covered;
    received += fresh;
    return fresh > 0;
  }
  bool Complete() const { return received == length; }

  boost::shared_array<char> buffer;
  int length;
  int received = 0;
  std::map<int, int> ranges;  // received byte ranges [first, second), disjoint and not touching
};

struct PacketAssembler::PacketGroup {
  int nextFrame = 0;
  std::map<int, std::shared_ptr<PacketItem>> items;
};

PacketAssembler::PacketAssembler(int lastCompletedGroup) : lastCompletedGroup_(lastCompletedGroup) {}

PacketAssembler::FrameList& PacketAssembler::AddFragment(FrameList& out, int groupId, int frameIndex, int frameLength,
                                                         int offset, const char* data, int len) {
  if (frameLength <= 0 || frameLength > kMaxFrameLength || offset < 0 || len <= 0 || !data) return out;
  if (static_cast<int64_t>(offset) + len > frameLength) return out;
  std::lock_guard<std::mutex> guard(lock_);
  if (groupId < lastCompletedGroup_) return out;
  PacketGroup* group = FindOrAddGroup(groupId);
  if (frameIndex < group->nextFrame) return out;
  PacketItem* item = FindOrAddItem(*group, frameIndex, frameLength);
  if (!item || item->length != frameLength) return out;
  if (!item->Receive(offset, offset + len)) return out;
  std::memcpy(item->buffer.get() + offset, data, len);
  if (!item->Complete()) return out;
  if (frameIndex == 0) {
    for (auto it = groups_.begin(); it != groups_.end() && it->first < groupId;) {
      for (const auto& held : it->second->items) heldBytes_ -= held.second->length;
      it = groups_.erase(it);
    }
    lastCompletedGroup_ = groupId;
  }
  HandOut(*group, out);
  return out;
}

PacketAssembler::PacketGroup* PacketAssembler::FindOrAddGroup(int groupId) {
  auto found = groups_.find(groupId);
  if (found != groups_.end()) return found->second.get();
  // The oldest group whose key frame never came makes room.
  while (groups_.size() >= kMaxGroups) {
    for (const auto& held : groups_.begin()->second->items) heldBytes_ -= held.second->length;
    groups_.erase(groups_.begin());
  }
  GroupPtr& group = groups_[groupId];
  group = std::make_shared<PacketGroup>();
  return group.get();
}

PacketAssembler::PacketItem* PacketAssembler::FindOrAddItem(PacketGroup& group, int frameIndex, int frameLength) {
  auto found = group.items.find(frameIndex);
  if (found != group.items.end()) return found->second.get();
  if (group.items.size() >= kMaxItemsPerGroup || heldBytes_ + frameLength > kMaxHeldBytes) return nullptr;
  auto item = std::make_shared<PacketItem>(frameLength);
  heldBytes_ += frameLength;
  group.items[frameIndex] = item;
  return item.get();
}

void PacketAssembler::HandOut(PacketGroup& group, FrameList& out) {
  auto it = group.items.begin();
  while (it != group.items.end() && it->first == group.nextFrame && it->second->Complete()) {
    out.emplace_back(it->second->buffer, it->second->length);
    heldBytes_ -= it->second->length;
    it = group.items.erase(it);
    ++group.nextFrame;
  }
}

void PacketAssembler::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  groups_.clear();
  lastCompletedGroup_ = 0;
  heldBytes_ = 0;
}

size_t PacketAssembler::Groups() const {
  std::lock_guard<std::mutex> guard(lock_);
  return groups_.size();
}

size_t PacketAssembler::Items(int groupId) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = groups_.find(groupId);
  return found == groups_.end() ? 0 : found->second->items.size();
}

}  // namespace MEET

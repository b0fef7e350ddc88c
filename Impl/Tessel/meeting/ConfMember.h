// The meeting's members as the meeting window knows them: one shared entry per user, made and
// filled by the window from the member list and the join and change notices. The client reads
// and writes two fields: the state bits and the ban time.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

namespace MEET {

struct ConfMember {
  static constexpr int kMicrophoneOn = 1 << 0;
  static constexpr int kCameraOn = 1 << 4;
  int userId = 0;
  int state = 0;
  int banTime = 0;  // seconds the member may not post, 0 when free
};

typedef std::shared_ptr<ConfMember> ConfMemberPtr;

class ConfMemberMap {
 public:
  // Replaces an entry of the same user.
  void Insert(const ConfMemberPtr& member) {
    std::lock_guard<std::mutex> guard(lock_);
    members_[member->userId] = member;
  }
  // A copy of the shared entry, empty when the user is not present.
  ConfMemberPtr Find(int userId) const {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = members_.find(userId);
    return found == members_.end() ? ConfMemberPtr() : found->second;
  }
  // Removes the entry and hands it over; empty when absent.
  ConfMemberPtr Take(int userId) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = members_.find(userId);
    if (found == members_.end()) return ConfMemberPtr();
    ConfMemberPtr member = found->second;
    members_.erase(found);
    return member;
  }

 private:
  mutable std::mutex lock_;
  std::unordered_map<int, ConfMemberPtr> members_;
};

}  // namespace MEET

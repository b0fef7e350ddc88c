// The members of a meeting as the meeting window knows them, by user id. The window creates and
// fills the entries; the meeting client reads and writes their state bits and ban time.
#pragma once

#include <mutex>
#include <unordered_map>

#include <boost/shared_ptr.hpp>

namespace MEET {

struct ConfMember {
  static constexpr int kMicrophoneOn = 1 << 0;
  static constexpr int kCameraOn = 1 << 4;
  int userId = 0;
  int state = 0;    // kMicrophoneOn, kCameraOn
  int banTime = 0;  // seconds the member may not post
};

typedef boost::shared_ptr<ConfMember> ConfMemberPtr;

// Every operation takes the map's lock; entries are shared, so a caller keeps one it found even
// when another thread takes it out.
class ConfMemberMap {
 public:
  void Insert(const ConfMemberPtr& member) {
    std::lock_guard<std::mutex> guard(lock_);
    members_[member->userId] = member;
  }
  // Empty when the user is not a member.
  ConfMemberPtr Find(int userId) const {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = members_.find(userId);
    return found == members_.end() ? ConfMemberPtr() : found->second;
  }
  // Removes the entry and returns it; empty when there was none.
  ConfMemberPtr Take(int userId) {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = members_.find(userId);
    if (found == members_.end()) return ConfMemberPtr();
    ConfMemberPtr member = found->second;
    members_.erase(found);
    return member;
  }
  size_t Size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return members_.size();
  }

 private:
  mutable std::mutex lock_;
  std::unordered_map<int, ConfMemberPtr> members_;
};

}  // namespace MEET

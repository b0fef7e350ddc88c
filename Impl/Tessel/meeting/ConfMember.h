// The members of a meeting as the meeting window knows them, by user id and in the order they
// were added. The window creates and fills the entries from the meeting server's member records;
// the member list writes the feedback code, the tiles the media flags, Ban2Post the ban time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace MEET {

struct ConfMember {
  // Media flags: the member's audio and video are on.
  static constexpr int kMicrophoneOn = 1 << 0;
  static constexpr int kCameraOn = 1 << 4;
  // What a member other than the user starts with.
  static constexpr int kOtherMemberMedia = kMicrophoneOn | kCameraOn;

  int userId = 0;
  int16_t role = 0;      // 1 member, 2 assistant, 3 master, anything else a guest
  int micPosition = -1;  // index in the microphone queue, -1 when in none
  int level = 0;         // the member record's level value
  int value1 = -1;
  int feedback = -1;     // the feedback code the member list shows
  int mediaFlags = 0;    // kMicrophoneOn, kCameraOn
  std::wstring name;
  std::wstring displayName;  // the name with the role's mark in front for assistants and masters
  std::wstring account;
  std::wstring profileText;
  std::wstring address;  // the messenger-server address the member's client announced
  int banTime = 0;       // seconds the member may not post
};

typedef boost::shared_ptr<ConfMember> ConfMemberPtr;

// Every operation takes the map's lock; entries are shared, so a caller keeps one it found even
// when another thread takes it out.
class ConfMemberMap {
 public:
  // A member already there keeps its place in the order.
  void Insert(const ConfMemberPtr& member) {
    std::lock_guard<std::mutex> guard(lock_);
    if (members_.count(member->userId) == 0) order_.push_back(member->userId);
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
    order_.erase(std::find(order_.begin(), order_.end(), userId));
    return member;
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    members_.clear();
    order_.clear();
  }
  size_t Size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return members_.size();
  }
  // The ids and the entries in the order they were added.
  std::vector<int> Ids() const {
    std::lock_guard<std::mutex> guard(lock_);
    return order_;
  }
  std::vector<ConfMemberPtr> Snapshot() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<ConfMemberPtr> entries;
    entries.reserve(order_.size());
    for (int id : order_) entries.push_back(members_.at(id));
    return entries;
  }

 private:
  mutable std::mutex lock_;
  std::unordered_map<int, ConfMemberPtr> members_;
  std::vector<int> order_;
};

}  // namespace MEET

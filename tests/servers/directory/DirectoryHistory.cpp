// The directory test server's stored messages: storing, history and unread counts.
#include <algorithm>
#include <map>

#include "Common/OleDate.h"
#include "servers/directory/DirectoryServer.h"

namespace TestServers {

using namespace ROOT;
using SmartData::IData;

namespace {

const int16_t kChatMessage = 3;
const int16_t kGroupMessage = 4;
// What the friend reload asks for: every chat and group message, whatever its own type.
const int32_t kAllConversations = 5;

bool Involves(const MessageT<IData>& m, int32_t id) { return m.from_id == id || m.to_id == id; }

// A key of 0 (a type of 0 or less) leaves that key open.
bool Selects(const MessageT<IData>& m, int32_t id1, int32_t id2, int32_t tp) {
  const bool ofType = tp <= 0 || m.msg_tp == tp ||
                      (tp == kAllConversations && (m.msg_tp == kChatMessage || m.msg_tp == kGroupMessage));
  return (id1 == 0 || Involves(m, id1)) && (id2 == 0 || Involves(m, id2)) && ofType;
}

std::vector<MessagesCountT<IData>> CountList(const std::map<int32_t, int32_t>& counts) {
  std::vector<MessagesCountT<IData>> list;
  for (const auto& [peer, count] : counts) {
    MessagesCountT<IData> c;
    c.peer = peer;
    c.count = count;
    list.push_back(c);
  }
  return list;
}

}  // namespace

void DirectoryServer::AddMessage(const MessageT<IData>& message) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back(message);
}

std::vector<MessageT<IData>> DirectoryServer::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

void DirectoryServer::InstallHistoryHandlers() {
  // Kept for their receivers, stamped with the time they came when they carry none, so that the
  // receiver's next history request (since its newest message, or up to now) brings them.
  HandleLocked<StoreMessagesT<RootData>>([this](StoreMessagesT<RootData>& r) {
    for (MessageT<IData> m : r.messages) {
      if (m.msg_time == 0) m.msg_time = NowAsOleDate();
      messages_.push_back(m);
    }
    r.result = 1;
  });
  // Everything selected from `since` on, in the order stored.
  HandleLocked<GetMessagesT<RootData>>([this](GetMessagesT<RootData>& r) {
    r.messages.clear();
    for (const auto& m : messages_) {
      if (Selects(m, r.id1, r.id2, r.tp) && m.msg_time >= r.since) r.messages.push_back(m);
    }
  });
  // The newest `limit` selected up to `time` (no bound for a limit below 1), oldest first.
  HandleLocked<GetMessages2T<RootData>>([this](GetMessages2T<RootData>& r) {
    std::vector<MessageT<IData>> found;
    for (const auto& m : messages_) {
      if (Selects(m, r.id1, r.id2, r.tp) && m.msg_time <= r.time) found.push_back(m);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.msg_time < b.msg_time; });
    if (r.limit > 0 && found.size() > static_cast<size_t>(r.limit)) {
      found.erase(found.begin(), found.end() - r.limit);
    }
    r.messages = std::move(found);
  });
  // Chat messages to the user from each friend since the time.
  HandleLocked<GetFriendMessagesCountT<RootData>>([this](GetFriendMessagesCountT<RootData>& r) {
    std::map<int32_t, int32_t> counts;
    for (const auto& m : messages_) {
      const bool counted = m.msg_tp == kChatMessage && m.to_id == r.user &&
                           m.msg_time >= r.since && FindFriend(r.user, m.from_id);
      if (counted) ++counts[m.from_id];
    }
    r.counts = CountList(counts);
  });
  // Group messages since the time to each group the user belongs to.
  HandleLocked<GetGroupMessagesCountT<RootData>>([this](GetGroupMessagesCountT<RootData>& r) {
    std::map<int32_t, int32_t> counts;
    for (const auto& m : messages_) {
      const bool counted = m.msg_tp == kGroupMessage && m.msg_time >= r.since &&
                           IsMember(m.to_id, r.user);
      if (counted) ++counts[m.to_id];
    }
    r.counts = CountList(counts);
  });
}

}  // namespace TestServers

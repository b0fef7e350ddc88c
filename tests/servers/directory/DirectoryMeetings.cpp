// The directory test server's meetings: creating them, answering what a join asks, denying them
// to members forced out, and keeping the contexts stored after a meeting.
#include "servers/directory/DirectoryServer.h"

namespace TestServers {

using namespace ROOT;
using SmartData::IData;

int DirectoryServer::AddMeeting(DirectoryMeeting meeting) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (meeting.info.meet_id == 0) meeting.info.meet_id = meetings_.empty() ? 1 : meetings_.rbegin()->first + 1;
  const int id = meeting.info.meet_id;
  meetings_[id] = meeting;
  return id;
}

std::vector<NewMeetingT<IData>> DirectoryServer::CreatedMeetings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return created_;
}

DirectoryMeeting DirectoryServer::Meeting(int meeting) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = meetings_.find(meeting);
  return found == meetings_.end() ? DirectoryMeeting() : found->second;
}

void DirectoryServer::StoreContext(int meeting, const std::vector<uint8_t>& context) {
  std::lock_guard<std::mutex> lock(mutex_);
  contexts_[meeting] = context;
}

std::vector<uint8_t> DirectoryServer::StoredContext(int meeting) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto stored = contexts_.find(meeting);
  return stored == contexts_.end() ? std::vector<uint8_t>() : stored->second;
}

void DirectoryServer::InstallMeetingHandlers() {
  HandleLocked<NewMeetingT<RootData>>([this](NewMeetingT<RootData>& request) {
    DirectoryMeeting meeting;
    meeting.info.meet_id = meetings_.empty() ? 1 : meetings_.rbegin()->first + 1;
    meeting.info.name = request.name;
    meeting.info.kind = request.kind;
    meeting.info.masters = request.creator;
    meeting.info.server_entry = request.server_entry;
    meetings_[meeting.info.meet_id] = meeting;
    NewMeetingT<IData> copy;
    copy.name = request.name;
    copy.kind = request.kind;
    copy.creator = request.creator;
    copy.number1 = request.number1;
    copy.number2 = request.number2;
    copy.server_entry = request.server_entry;
    created_.push_back(copy);
    request.meet_id = meeting.info.meet_id;
  });
  HandleLocked<GetMeetingT<RootData>>([this](GetMeetingT<RootData>& request) {
    const auto found = meetings_.find(request.meet_id);
    if (found == meetings_.end()) {
      request.result = 0;
      return;
    }
    // A closed meeting tells nothing of itself.
    if (found->second.closed) {
      request.result = -1;
      return;
    }
    const GetMeetingT<IData>& info = found->second.info;
    request.result = 1;
    request.text1 = info.text1;
    request.name = info.name;
    request.kind = info.kind;
    request.masters = info.masters;
    request.members = info.members;
    request.denied = info.denied;
    request.number1 = info.number1;
    request.number2 = info.number2;
    request.server_entry = info.server_entry;
  });
  HandleLocked<StoreMeetContextT<RootData>>([this](StoreMeetContextT<RootData>& request) {
    contexts_[request.meeting] = request.context;
  });
  HandleLocked<LoadMeetContextT<RootData>>([this](LoadMeetContextT<RootData>& request) {
    const auto stored = contexts_.find(request.meeting);
    request.context = stored == contexts_.end() ? std::vector<uint8_t>() : stored->second;
  });
  // A member forced out of a meeting is denied it from then on.
  HandleLocked<AddMeetingDenyT<RootData>>([this](AddMeetingDenyT<RootData>& request) {
    const auto found = meetings_.find(request.value1);
    if (found == meetings_.end()) return;
    std::wstring& denied = found->second.info.denied;
    denied += (denied.empty() ? L"" : L"|") + std::to_wstring(request.value2);
  });
}

}  // namespace TestServers

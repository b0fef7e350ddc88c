#include "servers/meeting/MeetingServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "servers/meeting/MediaServer.h"
#include "servers/relay/PosixSockets.h"

namespace TestServers {
namespace {

constexpr uint32_t kHeader = 20;
constexpr uint32_t kLongest = 10000000;

template <class Record>
std::vector<char> Encode(Record& record, int sender, int extra, int meetId) {
  FillMeetHeader(sender, extra, meetId, &record);
  std::vector<char> bytes(static_cast<size_t>(record.GetSize()) + kHeader);
  MEET::SaveData(record, bytes.data(), bytes.size());
  return bytes;
}

template <class Record>
bool Decode(Record& record, const char* frame, uint32_t total) {
  return MEET::LoadData(record, frame, total);
}

}  // namespace

MeetingServer::MeetingServer(const std::string& host) {
  listener_ = BoundSocket(SOCK_STREAM, host, 0, &mcuAddress_);
  netwireListener_ = BoundSocket(SOCK_STREAM, host, 0, &netwireAddress_);
  audio_ = std::make_unique<MediaServer>(host);
  video_ = std::make_unique<MediaServer>(host);
  thread_ = std::thread(&MeetingServer::Run, this);
}

MeetingServer::~MeetingServer() {
  stop_ = true;
  thread_.join();
  for (const auto& connection : connections_) close(connection.first);
  close(listener_);
  close(netwireListener_);
}

Netlib::SocketAddress MeetingServer::AudioAddress() const { return audio_->UdpAddress(); }
Netlib::SocketAddress MeetingServer::AudioTcpAddress() const { return audio_->TcpAddress(); }
Netlib::SocketAddress MeetingServer::VideoAddress() const { return video_->UdpAddress(); }
Netlib::SocketAddress MeetingServer::VideoTcpAddress() const { return video_->TcpAddress(); }
Netlib::SocketAddress MeetingServer::AudioNetwireAddress() const { return audio_->NetwireAddress(); }
Netlib::SocketAddress MeetingServer::VideoNetwireAddress() const { return video_->NetwireAddress(); }
Netlib::SocketAddress MeetingServer::AudioStreamAddress() const { return audio_->StreamAddress(); }
Netlib::SocketAddress MeetingServer::VideoStreamAddress() const { return video_->StreamAddress(); }
int MeetingServer::MediaRelayed() const { return audio_->Relayed() + video_->Relayed(); }
int MeetingServer::MediaRegistrations() const { return audio_->Registrations() + video_->Registrations(); }

std::vector<int> MeetingServer::Members(int meetId) const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<int> ids;
  const auto meeting = meetings_.find(meetId);
  if (meeting == meetings_.end()) return ids;
  for (const auto& member : meeting->second.members) ids.push_back(member.user_id);
  return ids;
}

std::vector<std::string> MeetingServer::FramesFrom(int userId) const {
  std::lock_guard<std::mutex> hold(lock_);
  const auto found = received_.find(userId);
  return found == received_.end() ? std::vector<std::string>() : found->second;
}

void MeetingServer::Run() {
  while (!stop_) {
    std::vector<pollfd> fds{{listener_, POLLIN, 0}, {netwireListener_, POLLIN, 0}};
    {
      std::lock_guard<std::mutex> hold(lock_);
      for (const auto& connection : connections_) fds.push_back({connection.first, POLLIN, 0});
    }
    const size_t mcuCount = fds.size();
    audio_->AddFds(&fds);
    const size_t audioEnd = fds.size();
    video_->AddFds(&fds);
    // Served on every wake, also without events: the stream over UDP keeps its connections alive.
    if (poll(fds.data(), fds.size(), 20) < 0) continue;
    if (fds[0].revents) Accept(listener_);
    if (fds[1].revents) Accept(netwireListener_);
    for (size_t i = 2; i < mcuCount; ++i) {
      if (fds[i].revents && !Read(fds[i].fd)) {
        std::lock_guard<std::mutex> hold(lock_);
        Leave(connections_[fds[i].fd]);
        close(fds[i].fd);
        connections_.erase(fds[i].fd);
      }
    }
    audio_->Serve(std::vector<pollfd>(fds.begin() + static_cast<long>(mcuCount), fds.begin() + static_cast<long>(audioEnd)));
    video_->Serve(std::vector<pollfd>(fds.begin() + static_cast<long>(audioEnd), fds.end()));
  }
}

void MeetingServer::Accept(int listener) {
  const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  std::lock_guard<std::mutex> hold(lock_);
  connections_[fd].netwire = listener == netwireListener_;
}

bool MeetingServer::Read(int fd) {
  char chunk[65536];
  const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
  if (got <= 0) return false;
  std::lock_guard<std::mutex> hold(lock_);
  Connection& connection = connections_[fd];
  connection.pending.append(chunk, static_cast<size_t>(got));
  return Cut(fd, connection);
}

bool MeetingServer::Cut(int fd, Connection& connection) {
  const size_t lengthBytes = connection.netwire ? 4 : 0;
  while (connection.pending.size() >= lengthBytes + kHeader) {
    const char* frame = connection.pending.data() + lengthBytes;
    const uint32_t total = ReadLe(frame + 2, 4);
    if (ReadLe(frame, 2) != 0x5852 || total < kHeader || total > kLongest) return false;
    if (connection.netwire && ReadLe(connection.pending.data(), 4) != total) return false;  // a block is a frame
    if (connection.pending.size() < lengthBytes + total) break;
    if (!HandleFrame(fd, connection, frame, total)) return false;
    connection.pending.erase(0, lengthBytes + total);
  }
  return true;
}

bool MeetingServer::HandleFrame(int fd, Connection& connection, const char* frame, uint32_t total) {
  const int type = static_cast<int>(ReadLe(frame + 6, 2));
  if (silent_) return Listen(connection, type, frame, total);
  if (type == MEET::MemberJoinT<MEET::MeetData>::kType) {
    Join(fd, connection, frame, total);
    if (connection.userId) received_[connection.userId].emplace_back(frame, total);
    return true;
  }
  if (connection.userId == 0) return false;  // nothing before the join
  received_[connection.userId].emplace_back(frame, total);
  if (type >= MEET::TryforMicT<MEET::MeetData>::kType && type <= MEET::SetMeetModeT<MEET::MeetData>::kType) {
    return Request(connection, type, frame, total);
  }
  if (type == MEET::HeartBeatT<MEET::MeetData>::kType) {
    ++heartbeats_;
    return true;
  }
  if (type == MEET::MemberLeaveT<MEET::MeetData>::kType) {
    Leave(connection);
    return true;
  }
  const int target = static_cast<int>(ReadLe(frame + 16, 4));
  if (target == 0) {
    ToOthers(connection, frame, total);
  } else if (const int to = FdOf(target); to >= 0) {
    SendFrame(to, frame, total);
  }
  return true;
}

// Silent: every frame is kept and counted, nothing is answered or passed on.
bool MeetingServer::Listen(Connection& connection, int type, const char* frame, uint32_t total) {
  if (type == MEET::MemberJoinT<MEET::MeetData>::kType) {
    MEET::MemberJoinT<MEET::MeetData> join;
    if (!Decode(join, frame, total)) return false;
    ++joins_;
    connection.userId = join.member.user_id;
    connection.meetId = static_cast<int>(ReadLe(frame + 12, 4));
  }
  if (connection.userId == 0) return false;
  if (type == MEET::HeartBeatT<MEET::MeetData>::kType) ++heartbeats_;
  received_[connection.userId].emplace_back(frame, total);
  return true;
}

void MeetingServer::Join(int fd, Connection& connection, const char* frame, uint32_t total) {
  MEET::MemberJoinT<MEET::MeetData> join;
  if (!Decode(join, frame, total)) return;
  ++joins_;
  if (connection.userId) Leave(connection);
  connection.userId = join.member.user_id;
  connection.meetId = static_cast<int>(ReadLe(frame + 12, 4));
  Meeting& meeting = meetings_[connection.meetId];
  meeting.members.push_back(join.member);
  MEET::MemberJoinAckT<MEET::MeetData> ack;
  ack.chairman = meeting.chairman;
  ack.mic_count = meeting.micCount;
  ack.meet_mode = meeting.mode;
  ack.members = meeting.members;
  const std::vector<char> bytes = Encode(ack, 0, connection.userId, connection.meetId);
  SendFrame(fd, bytes.data(), bytes.size());
  if (connection.netwire) ServerList(fd, connection);
  ToOthers(connection, frame, total);
}

void MeetingServer::ServerList(int fd, const Connection& connection) {
  MEET::MediaServerListT<MEET::MeetData> list;
  const std::pair<const wchar_t*, Netlib::SocketAddress> servers[] = {
      {L"CAUD", audio_->NetwireAddress()}, {L"TAUD", audio_->NetwireAddress()}, {L"CVID", video_->NetwireAddress()}};
  for (const auto& [kind, address] : servers) {
    MEET::MediaServerObjectT<SmartData::IData> entry;
    entry.kind = kind;
    const std::string text = address.ToString();
    entry.address.assign(text.begin(), text.end());
    list.servers.push_back(entry);
  }
  const std::vector<char> bytes = Encode(list, 0, connection.userId, connection.meetId);
  SendFrame(fd, bytes.data(), bytes.size());
}

bool MeetingServer::Request(const Connection& connection, int type, const char* frame, uint32_t total) {
  Meeting& meeting = meetings_[connection.meetId];
  using namespace MEET;
  if (type == SetMicCountT<MeetData>::kType) {
    SetMicCountT<MeetData> request;
    if (!Decode(request, frame, total) || request.mic_count < 0) return false;
    meeting.micCount = request.mic_count;
    if (meeting.holders.size() > static_cast<size_t>(meeting.micCount)) meeting.holders.resize(meeting.micCount);
  } else if (type == SetMeetModeT<MeetData>::kType) {
    SetMeetModeT<MeetData> request;
    if (!Decode(request, frame, total)) return false;
    meeting.mode = request.meet_mode;
  } else {
    TryforMicT<MeetData> request;  // the three requests share their one field
    if (!Decode(request, frame, total)) return false;
    std::vector<int>& holders = meeting.holders;
    const auto held = std::find(holders.begin(), holders.end(), request.user_id);
    if (type == SetChairmanT<MeetData>::kType) {
      meeting.chairman = request.user_id;
    } else if (type == GiveupMicT<MeetData>::kType) {
      if (held != holders.end()) holders.erase(held);
    } else if (held == holders.end() && holders.size() < static_cast<size_t>(meeting.micCount)) {
      holders.push_back(request.user_id);
    }
  }
  Changed(connection.meetId);
  return true;
}

void MeetingServer::Changed(int meetId) {
  const Meeting& meeting = meetings_[meetId];
  MEET::MeetChangedT<MEET::MeetData> changed;
  changed.chairman = meeting.chairman;
  changed.mic_count = meeting.micCount;
  changed.meet_mode = meeting.mode;
  changed.mic_holders = meeting.holders;
  const std::vector<char> bytes = Encode(changed, 0, 0, meetId);
  for (const auto& [fd, connection] : connections_) {
    if (connection.userId && connection.meetId == meetId) SendFrame(fd, bytes.data(), bytes.size());
  }
}

void MeetingServer::Leave(Connection& connection) {
  if (connection.userId == 0) return;
  if (silent_) {
    connection.userId = 0;
    return;
  }
  Meeting& meeting = meetings_[connection.meetId];
  auto& members = meeting.members;
  members.erase(std::remove_if(members.begin(), members.end(),
                               [&](const auto& member) { return member.user_id == connection.userId; }),
                members.end());
  const auto held = std::find(meeting.holders.begin(), meeting.holders.end(), connection.userId);
  if (held != meeting.holders.end()) meeting.holders.erase(held);
  MEET::MemberLeaveT<MEET::MeetData> leave;
  const std::vector<char> bytes = Encode(leave, connection.userId, 0, connection.meetId);
  ToOthers(connection, bytes.data(), static_cast<uint32_t>(bytes.size()));
  connection.userId = 0;
}

void MeetingServer::ToOthers(const Connection& from, const char* frame, uint32_t total) {
  for (const auto& [fd, connection] : connections_) {
    if (&connection != &from && connection.userId && connection.meetId == from.meetId) SendFrame(fd, frame, total);
  }
}

int MeetingServer::FdOf(int userId) const {
  for (const auto& [fd, connection] : connections_) {
    if (connection.userId == userId) return fd;
  }
  return -1;
}

void MeetingServer::SendFrame(int fd, const char* bytes, size_t length) {
  std::string framed;
  if (connections_[fd].netwire) {
    framed.assign(4, '\0');
    WriteLe(&framed[0], static_cast<uint32_t>(length), 4);
  }
  framed.append(bytes, length);
  if (!byteByByte_) {
    SendAll(fd, framed.data(), framed.size());
    return;
  }
  for (size_t i = 0; i < framed.size(); ++i) {
    if (!SendAll(fd, framed.data() + i, 1)) return;
  }
}

void MeetingServer::SendFault(int userId, Fault fault) {
  std::lock_guard<std::mutex> hold(lock_);
  const int fd = FdOf(userId);
  if (fd < 0) return;
  MEET::HeartBeatT<MEET::MeetData> heartbeat;
  std::vector<char> bytes = Encode(heartbeat, 0, userId, connections_[fd].meetId);
  switch (fault) {
    case Fault::kWrongMagic:
      WriteLe(bytes.data(), 0x5853, 2);
      break;
    case Fault::kTooLong:
      WriteLe(bytes.data() + 2, kLongest + 1, 4);
      break;
    case Fault::kUnknownType:
      WriteLe(bytes.data() + 6, 7245, 2);
      break;
    case Fault::kTruncated: {
      MEET::MeetMessageT<MEET::MeetData> message;
      message.text = L"cut short";
      bytes = Encode(message, 0, userId, connections_[fd].meetId);
      bytes.resize(bytes.size() - 10);
      WriteLe(bytes.data() + 2, static_cast<uint32_t>(bytes.size()), 4);
      break;
    }
  }
  SendFrame(fd, bytes.data(), bytes.size());
}

void MeetingServer::Drop(int userId) {
  std::lock_guard<std::mutex> hold(lock_);
  if (const int fd = FdOf(userId); fd >= 0) shutdown(fd, SHUT_RDWR);
}

void MeetingServer::DropAll() {
  std::lock_guard<std::mutex> hold(lock_);
  for (const auto& connection : connections_) shutdown(connection.first, SHUT_RDWR);
}

}  // namespace TestServers

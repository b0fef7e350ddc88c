#include "servers/directory/DirectoryServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <fstream>
#include <sstream>

#include "Platform/kernel/CodePages.h"
#include "Tessel/net/codec/BinaryStream.h"
#include "Tessel/net/root/RootHeader.h"

namespace TestServers {
namespace {

using namespace ROOT;

// A new record of the directory-server kind `type`, null for any other number.
RootData* MakeRootRecord(int type) {
  return SmartData::MakeRecord<
      RootData, GetConfigurationT<RootData>, SequenceT<RootData>, NewUserT<RootData>,
      AuthUserT<RootData>, ChangeUserInfoT<RootData>, GetSvrEntrysT<RootData>, GetFriendsT<RootData>,
      UpdateFriendT<RootData>, RemoveFriendT<RootData>, UpdateFriendsCatT<RootData>,
      RenameFriendsCatT<RootData>, StoreMessagesT<RootData>, GetMessagesT<RootData>,
      GetMessages2T<RootData>, GetGroupMessagesCountT<RootData>, GetFriendMessagesCountT<RootData>,
      FindUser3T<RootData>, GetUser3T<RootData>, NewMeetingT<RootData>, GetMeetingT<RootData>,
      AddMeetingDenyT<RootData>, StoreMeetContextT<RootData>, LoadMeetContextT<RootData>,
      GetGroupT<RootData>, GetGroupMembersT<RootData>, GetGroupsByUserT<RootData>,
      GetGroupMembersByUserT<RootData>, NewGroupT<RootData>, SetGroupT<RootData>,
      AppendGroupMemberT<RootData>, ModifyGroupMemberT<RootData>, DeleteGroupMemberT<RootData>>(type);
}

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// Waits until `fd` is readable; false when the server is stopping.
bool WaitReadable(int fd, int wake) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
  while (poll(fds, 2, -1) < 0) {
  }
  return !(fds[1].revents & (POLLIN | POLLHUP)) && fds[0].revents;
}

bool ReadExact(int fd, int wake, uint8_t* dest, size_t length) {
  while (length > 0) {
    if (!WaitReadable(fd, wake)) return false;
    const ssize_t n = recv(fd, dest, length, 0);
    if (n <= 0) return false;
    dest += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t length) {
  while (length > 0) {
    const ssize_t n = send(fd, data, length, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

// Holds the connection until the client closes it or the server stops.
void HoldOpen(int fd, int wake) {
  uint8_t sink[256];
  while (WaitReadable(fd, wake) && recv(fd, sink, sizeof sink, 0) > 0) {
  }
}

// Copies a record's fields into another kind of the same layout through their encoding.
template <class From, class To>
void CopyFields(const From& from, To& to) {
  std::vector<uint8_t> body(from.GetSize());
  SmartData::BinaryWriter writer(body.data(), body.size());
  from.Write(writer);
  SmartData::BinaryReader reader(body.data(), body.size());
  to.Read(reader);
}

}  // namespace

DirectoryServer::DirectoryServer() { InstallDefaultHandlers(); }

DirectoryServer::~DirectoryServer() { Stop(); }

bool DirectoryServer::Bind(uint16_t port) {
  // Nothing of the server may stay open in programs the test process starts: a copy of the
  // wake pipe there would keep Stop waiting.
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return false;
  const int on = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || pipe2(wake_, O_CLOEXEC) != 0) {
    close(listener_);
    listener_ = -1;
    return false;
  }
  port_ = ntohs(addr.sin_port);
  return true;
}

bool DirectoryServer::Start(uint16_t port) {
  if (!Bind(port)) return false;
  if (listen(listener_, 64) != 0) {
    Stop();
    return false;
  }
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return true;
}

bool DirectoryServer::StartRefusing() { return Bind(0); }

void DirectoryServer::Stop() {
  if (listener_ < 0) return;
  close(wake_[1]);
  if (acceptor_.joinable()) acceptor_.join();
  std::map<int, std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    threads.swap(threads_);
    finished_.clear();
  }
  for (auto& entry : threads) entry.second.join();
  close(listener_);
  close(wake_[0]);
  listener_ = -1;
}

std::wstring DirectoryServer::Address() const { return L"127.0.0.1:" + std::to_wstring(port_); }

void DirectoryServer::AcceptLoop() {
  while (WaitReadable(listener_, wake_[0])) {
    JoinFinished();
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    const int number = ++connections_;
    threads_[number] = std::thread([this, fd, number] {
      Serve(fd);
      std::lock_guard<std::mutex> done(mutex_);
      finished_.push_back(number);
    });
  }
}

// A long-running server would otherwise keep a thread object for every connection it served.
void DirectoryServer::JoinFinished() {
  std::vector<std::thread> ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int number : finished_) {
      ended.push_back(std::move(threads_[number]));
      threads_.erase(number);
    }
    finished_.clear();
  }
  for (std::thread& t : ended) t.join();
}

void DirectoryServer::Serve(int fd) {
  uint8_t head[kRxHeaderSize];
  if (ReadExact(fd, wake_[0], head, sizeof head)) {
    const RxHeader h = ReadRxHeader(head);
    std::vector<uint8_t> frame(head, head + sizeof head);
    if (h.magic == kRxMagic && h.total >= kRxHeaderSize && h.total <= kRxMaxLength) {
      frame.resize(h.total);
      if (ReadExact(fd, wake_[0], frame.data() + kRxHeaderSize, h.total - kRxHeaderSize)) {
        Answer(fd, frame);
      }
    }
  }
  close(fd);
}

bool DirectoryServer::Answer(int fd, const std::vector<uint8_t>& frame) {
  const int type = ReadRxHeader(frame.data()).type;
  std::unique_ptr<RootData> request(MakeRootRecord(type));
  if (!request || !LoadData(*request, frame.data(), frame.size())) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_[type];
    last_[type] = frame;
  }
  const Fault fault = NextFault();
  if (fault.kind == Fault::kClose) return false;
  if (!Reply(fd, *request, fault)) return false;
  if (fault.kind == Fault::kSilent || fault.kind == Fault::kAnnounceLength) HoldOpen(fd, wake_[0]);
  return true;
}

bool DirectoryServer::Reply(int fd, RootData& request, const Fault& fault) {
  if (fault.kind == Fault::kSilent) return true;
  if (fault.kind == Fault::kAnnounceLength) {
    uint8_t head[kRxHeaderSize];
    const uint16_t magic = kRxMagic;
    const uint16_t type = static_cast<uint16_t>(request.GetType());
    std::copy_n(reinterpret_cast<const uint8_t*>(&magic), 2, head);
    std::copy_n(reinterpret_cast<const uint8_t*>(&fault.length), 4, head + 2);
    std::copy_n(reinterpret_cast<const uint8_t*>(&type), 2, head + 6);
    return WriteAll(fd, head, sizeof head);
  }
  std::vector<uint8_t> frame;
  if (fault.kind == Fault::kOtherType) {
    SequenceT<RootData> sequence;
    GetConfigurationT<RootData> configuration;
    RootData& other = request.GetType() == sequence.GetType() ? static_cast<RootData&>(configuration)
                                                              : static_cast<RootData&>(sequence);
    frame = EncodeRxFrame(other);
  } else {
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto found = handlers_.find(request.GetType());
      if (found != handlers_.end()) handler = found->second;
    }
    if (!handler || !handler(request)) return false;
    frame = EncodeRxFrame(request);
  }
  if (fault.kind == Fault::kBadMagic) std::swap(frame[0], frame[1]);
  const size_t pieces = static_cast<size_t>(std::max(1, fault.pieces));
  const size_t step = (frame.size() + pieces - 1) / pieces;
  for (size_t at = 0; at < frame.size(); at += step) {
    if (at > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault.pauseMs));
    if (!WriteAll(fd, frame.data() + at, std::min(step, frame.size() - at))) return false;
  }
  return true;
}

Fault DirectoryServer::NextFault() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (faults_.empty()) return Fault{};
  const Fault next = faults_.front();
  faults_.pop_front();
  return next;
}

int DirectoryServer::AddUser(const std::wstring& account, const std::wstring& password_md5,
                             ROOT::GetUser3T<SmartData::IData> profile) {
  std::lock_guard<std::mutex> lock(mutex_);
  return AddUserLocked(account, password_md5, std::move(profile));
}

int DirectoryServer::AddUserLocked(const std::wstring& account, const std::wstring& password_md5,
                                   ROOT::GetUser3T<SmartData::IData> profile) {
  if (profile.user_id < 1) {
    int highest = 10000;
    for (const DirectoryUser& u : users_) highest = std::max(highest, u.profile.user_id);
    profile.user_id = highest + 1;
  }
  if (profile.email.empty()) profile.email = account;
  users_.push_back(DirectoryUser{account, Lower(password_md5), profile});
  return profile.user_id;
}

void DirectoryServer::AddEntry(const std::wstring& type, const std::wstring& address,
                               int server_id) {
  SvrEntryT<SmartData::IData> entry;
  entry.entry_addr = address;
  entry.entry_type = type;
  entry.server_id = server_id;
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back(entry);
}

void DirectoryServer::Handle(int type, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[type] = std::move(handler);
}

void DirectoryServer::QueueFaults(const std::vector<Fault>& faults) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.insert(faults_.end(), faults.begin(), faults.end());
}

int DirectoryServer::Requests(int type) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = counts_.find(type);
  return found == counts_.end() ? 0 : found->second;
}

int DirectoryServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int total = 0;
  for (const auto& entry : counts_) total += entry.second;
  return total;
}

std::vector<uint8_t> DirectoryServer::LastRequest(int type) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = last_.find(type);
  return found == last_.end() ? std::vector<uint8_t>() : found->second;
}

bool DirectoryServer::LoadUserFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  std::vector<std::pair<int, std::wstring>> friendships;  // an owner and a friend's account
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::wstring> columns;
    std::istringstream fields(line);
    for (std::string column; std::getline(fields, column, '\t');) {
      columns.push_back(Platform::Utf8ToWide(column));
    }
    if (columns.size() < 2) continue;
    GetUser3T<SmartData::IData> profile;
    if (columns.size() > 2) profile.fullname = columns[2];
    const int owner = AddUser(columns[0], columns[1], profile);
    std::wistringstream friends(columns.size() > 3 ? columns[3] : std::wstring());
    for (std::wstring account; std::getline(friends, account, L',');) friendships.emplace_back(owner, account);
  }
  // Friends are named by account, so they may come later in the file.
  for (const auto& f : friendships) {
    const DirectoryUser* other = FindAccount(f.second);
    if (other) AddFriend(f.first, other->profile.user_id, other->profile.fullname);
  }
  return true;
}

const DirectoryUser* DirectoryServer::FindAccount(const std::wstring& account) const {
  for (const DirectoryUser& u : users_) {
    if (Lower(u.account) == Lower(account)) return &u;
  }
  return nullptr;
}

const DirectoryUser* DirectoryServer::FindUser(int user_id) const {
  for (const DirectoryUser& u : users_) {
    if (u.profile.user_id == user_id) return &u;
  }
  return nullptr;
}

ROOT::GetUser3T<SmartData::IData> DirectoryServer::User(const std::wstring& account) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const DirectoryUser* user = FindAccount(account);
  return user ? user->profile : ROOT::GetUser3T<SmartData::IData>();
}

void DirectoryServer::InstallDefaultHandlers() {
  InstallContactHandlers();
  InstallGroupHandlers();
  InstallHistoryHandlers();
  InstallMeetingHandlers();
  Handle(AuthUserT<RootData>::kType, [this](RootData& record) {
    auto& auth = static_cast<AuthUserT<RootData>&>(record);
    std::lock_guard<std::mutex> lock(mutex_);
    const DirectoryUser* user = FindAccount(auth.account);
    auth.user = user && user->password_md5 == Lower(auth.password) ? user->profile.user_id : 0;
    return true;
  });
  Handle(GetUser3T<RootData>::kType, [this](RootData& record) {
    auto& reply = static_cast<GetUser3T<RootData>&>(record);
    std::lock_guard<std::mutex> lock(mutex_);
    const DirectoryUser* user = FindUser(reply.user_id);
    reply.Reset();
    if (user) CopyFields(user->profile, reply);
    return true;
  });
  Handle(FindUser3T<RootData>::kType, [this](RootData& record) {
    auto& reply = static_cast<FindUser3T<RootData>&>(record);
    std::lock_guard<std::mutex> lock(mutex_);
    const DirectoryUser* user = FindAccount(reply.email);
    if (!user) return true;
    const auto& p = user->profile;
    reply.user_id = p.user_id;
    reply.email_addr = p.email_addr;
    reply.mobile = p.mobile;
    reply.inner_id = p.inner_id;
    reply.fullname = p.fullname;
    reply.realname = p.realname;
    reply.personmsg = p.personmsg;
    reply.moreinfo = p.moreinfo;
    reply.flags = p.flags;
    reply.online = p.online;
    reply.status = p.status;
    reply.regist_time = p.regist_time;
    reply.login_time = p.login_time;
    reply.msgrsvr_id = p.msgrsvr_id;
    reply.entry_addr = p.entry_addr;
    return true;
  });
  Handle(GetSvrEntrysT<RootData>::kType, [this](RootData& record) {
    auto& reply = static_cast<GetSvrEntrysT<RootData>&>(record);
    std::lock_guard<std::mutex> lock(mutex_);
    reply.entries = entries_;
    return true;
  });
}

}  // namespace TestServers

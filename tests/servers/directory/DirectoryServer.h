// A directory server for tests: TCP on 127.0.0.1, one RX frame in and one reply of the same type
// out per connection, decoded and encoded with the client's own codecs. It holds tables of users,
// server entries, friends with their categories, groups with their members, stored messages and
// sequence numbers; answers the requests it has handlers for from them, keeps what requests tell
// it to store, and plays scripted faults.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Tessel/net/root/RootMessages.h"

namespace TestServers {

// What the server does with one request instead of answering it normally.
struct Fault {
  enum Kind {
    kNone,
    kOtherType,       // a well-formed reply of another type
    kClose,           // close without a reply
    kSilent,          // keep the connection open and never answer
    kBadMagic,        // a reply whose header does not start with "RX"
    kAnnounceLength,  // a header announcing `length` bytes, then silence
    kPieces,          // the normal reply written in `pieces` parts, `pauseMs` apart
  };
  Kind kind = kNone;
  uint32_t length = 0;
  int pieces = 1;
  int pauseMs = 0;
};

struct DirectoryUser {
  std::wstring account;
  std::wstring password_md5;  // lower-case MD5 text, as the client sends it
  ROOT::GetUser3T<SmartData::IData> profile;  // user_id is the user's number
};

// One entry of a user's contact list; the rest of the friend record is the friend's profile.
struct DirectoryFriend {
  int owner = 0;
  int friend_id = 0;
  std::wstring nickname;
  std::wstring cataname;
};

// One membership; the rest of the member record is the member's profile.
struct DirectoryMember {
  int group_id = 0;
  int user_id = 0;
  int group_role = 0;
  int settings = 0;  // what the client sends in the flags of AppendGroupMember/ModifyGroupMember
  std::wstring showname;
};

// A meeting: the reply to GetMeeting (result filled by the server), and whether the meeting is
// closed to everyone, which the server answers with a denial whatever the lists say.
struct DirectoryMeeting {
  ROOT::GetMeetingT<SmartData::IData> info;
  bool closed = false;
};

class DirectoryServer {
 public:
  // Fills the reply into the request object; false sends no reply (the connection is closed).
  using Handler = std::function<bool(ROOT::RootData& request)>;

  DirectoryServer();
  ~DirectoryServer();

  // Listens on 127.0.0.1:`port` (0: the system chooses); false when it cannot.
  bool Start(uint16_t port = 0);
  // Takes a port on 127.0.0.1 without listening: every connection to it is refused, and no other
  // server of a test running beside this one can be given the port meanwhile.
  bool StartRefusing();
  // Closes the listener and every open connection, and joins their threads.
  void Stop();
  uint16_t Port() const { return port_; }
  // "127.0.0.1:<port>"
  std::wstring Address() const;

  // Adds a user and returns its number (the profile's user_id when set, else the next free one).
  int AddUser(const std::wstring& account, const std::wstring& password_md5,
              ROOT::GetUser3T<SmartData::IData> profile = {});
  void AddEntry(const std::wstring& type, const std::wstring& address, int server_id);
  // Puts `friend_id` on the contact list of `owner` (replacing an entry of the same friend).
  void AddFriend(int owner, int friend_id, const std::wstring& nickname = L"",
                 const std::wstring& cataname = L"");
  // Adds a group and returns its number (the record's group_id when set, else the next free one).
  int AddGroup(ROOT::GroupInfoT<SmartData::IData> group);
  void AddGroupMember(int group_id, int user_id, const std::wstring& showname = L"",
                      int group_role = 0);
  void AddMessage(const ROOT::MessageT<SmartData::IData>& message);
  // Adds a meeting under info.meet_id (the next free number when 0) and returns that number.
  int AddMeeting(DirectoryMeeting meeting);
  // The meetings created by NewMeeting and the contexts stored, by meeting.
  std::vector<ROOT::NewMeetingT<SmartData::IData>> CreatedMeetings() const;
  std::vector<uint8_t> StoredContext(int meeting) const;
  // The context LoadMeetContext answers for the meeting, as if a meeting had stored it.
  void StoreContext(int meeting, const std::vector<uint8_t>& context);
  // The meeting as GetMeeting answers it.
  DirectoryMeeting Meeting(int meeting) const;

  // The tables as the replies show them.
  std::vector<ROOT::FriendT<SmartData::IData>> Friends(int owner) const;
  std::vector<ROOT::GroupInfoT<SmartData::IData>> Groups() const;
  std::vector<ROOT::GroupMemberInfoT<SmartData::IData>> GroupMembers(int group_id) const;
  std::vector<ROOT::MessageT<SmartData::IData>> Messages() const;
  // The user of that account, empty (user_id 0) when there is none.
  ROOT::GetUser3T<SmartData::IData> User(const std::wstring& account) const;
  // Replaces or adds the handler of one request type.
  void Handle(int type, Handler handler);
  // The next requests play these faults, one each, in order.
  void QueueFaults(const std::vector<Fault>& faults);

  // Requests received, by type; and all of them.
  int Requests(int type) const;
  int Requests() const;
  // The last request of `type` as it arrived (before the handler changed it).
  std::vector<uint8_t> LastRequest(int type) const;

  // Adds the users of a file of lines "account<TAB>password MD5 text[<TAB>fullname[<TAB>friends]]",
  // the friends a comma-separated list of accounts of the file; lines that are empty or start
  // with '#' are skipped. False when the file cannot be read.
  bool LoadUserFile(const std::string& path);

 private:
  void AcceptLoop();
  void Serve(int fd);
  void JoinFinished();
  bool Bind(uint16_t port);
  bool Answer(int fd, const std::vector<uint8_t>& frame);
  bool Reply(int fd, ROOT::RootData& request, const Fault& fault);
  Fault NextFault();
  void InstallDefaultHandlers();
  void InstallContactHandlers();
  void InstallGroupHandlers();
  void InstallHistoryHandlers();
  void InstallMeetingHandlers();
  // Answers requests of kind R with `fill`, which runs with mutex_ held and changes the request
  // into its reply.
  template <class R, class F>
  void HandleLocked(F fill) {
    Handle(R::kType, [this, fill](ROOT::RootData& record) {
      std::lock_guard<std::mutex> lock(mutex_);
      fill(static_cast<R&>(record));
      return true;
    });
  }

  // These run with mutex_ held.
  const DirectoryUser* FindAccount(const std::wstring& account) const;
  const DirectoryUser* FindUser(int user_id) const;
  int AddUserLocked(const std::wstring& account, const std::wstring& password_md5,
                    ROOT::GetUser3T<SmartData::IData> profile);
  DirectoryFriend* FindFriend(int owner, int friend_id);
  std::vector<ROOT::FriendT<SmartData::IData>> FriendsLocked(int owner) const;
  ROOT::GroupInfoT<SmartData::IData>* FindGroup(int group_id);
  int AddGroupLocked(ROOT::GroupInfoT<SmartData::IData> group);
  DirectoryMember* FindMember(int group_id, int user_id);
  bool IsMember(int group_id, int user_id) const;
  std::vector<ROOT::GroupMemberInfoT<SmartData::IData>> MembersLocked(int group_id) const;

  mutable std::mutex mutex_;
  std::vector<DirectoryUser> users_;
  std::vector<ROOT::SvrEntryT<SmartData::IData>> entries_;
  std::vector<DirectoryFriend> friends_;
  std::vector<ROOT::GroupInfoT<SmartData::IData>> groups_;
  std::vector<DirectoryMember> members_;
  std::vector<ROOT::MessageT<SmartData::IData>> messages_;  // in the order they were stored
  std::map<int, DirectoryMeeting> meetings_;
  std::vector<ROOT::NewMeetingT<SmartData::IData>> created_;
  std::map<int, std::vector<uint8_t>> contexts_;
  std::map<std::wstring, int> sequences_;  // the last number handed out, by name and second name
  std::map<int, Handler> handlers_;
  std::deque<Fault> faults_;
  std::map<int, int> counts_;
  std::map<int, std::vector<uint8_t>> last_;
  std::map<int, std::thread> threads_;  // by connection number
  std::vector<int> finished_;           // connections whose thread has ended
  int connections_ = 0;

  int listener_ = -1;
  int wake_[2] = {-1, -1};  // a pipe whose closing ends every wait of the server
  uint16_t port_ = 0;
  std::thread acceptor_;
};

}  // namespace TestServers

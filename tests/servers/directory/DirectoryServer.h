// A directory server for tests: TCP on 127.0.0.1, one RX frame in and one reply of the same type
// out per connection, decoded and encoded with the client's own codecs. It holds a user table and
// server entries, answers the requests it has handlers for, and plays scripted faults.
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

#include "Tessel/net/RootMessages.h"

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
  // Replaces or adds the handler of one request type.
  void Handle(int type, Handler handler);
  // The next requests play these faults, one each, in order.
  void QueueFaults(const std::vector<Fault>& faults);

  // Requests received, by type; and all of them.
  int Requests(int type) const;
  int Requests() const;
  // The last request of `type` as it arrived (before the handler changed it).
  std::vector<uint8_t> LastRequest(int type) const;

  // Adds the users of a file of lines "account<TAB>password MD5 text[<TAB>fullname]"; lines
  // that are empty or start with '#' are skipped. False when the file cannot be read.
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
  const DirectoryUser* FindAccount(const std::wstring& account) const;

  mutable std::mutex mutex_;
  std::vector<DirectoryUser> users_;
  std::vector<ROOT::SvrEntryT<SmartData::IData>> entries_;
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

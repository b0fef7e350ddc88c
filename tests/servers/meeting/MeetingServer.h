// The meeting servers for tests, on loopback, with the client's own codecs: the meeting server
// (MCU) on plain TCP (meeting kind 17) and on a socket-library listener (the other kinds: each
// block one frame), and an audio and a video server each on UDP, on TCP (datagrams in TU frames)
// and on a socket-library listener. One thread serves them all.
//
// MCU: a join is answered with MemberJoinAck (chairman, microphones, mode, everybody present) and
// forwarded to the meeting's others; microphone, chairman, count and mode requests are applied
// (a microphone while one is free, the chairman as asked) and answered with MeetChanged to all;
// a frame with a target goes to that member only, one without to the others; a leave or a lost
// connection is announced with MemberLeave; heartbeats are counted. A join over the socket
// library is followed by MediaServerList naming the media servers' socket-library listeners.
// Media: a member becomes known by its control packets (4 and 3 audio, 10 and 9 video) at the
// address or connection they came from; audio (1) and video (7) packets go to the meeting's
// other known members.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/net/engine/SocketAddress.h"

namespace TestServers {

class MediaServer;

class MeetingServer {
 public:
  // Frames the server sends on command, each of which a client must take as a broken stream.
  enum class Fault {
    kWrongMagic,      // a header of magic 0x5853
    kTooLong,         // a total length of 10000001
    kTruncated,       // a MeetMessage whose text runs past the frame
    kUnknownType,     // a well-formed frame of type 7245
  };

  explicit MeetingServer(const std::string& host = "127.0.0.1");
  ~MeetingServer();
  MeetingServer(const MeetingServer&) = delete;
  MeetingServer& operator=(const MeetingServer&) = delete;

  Netlib::SocketAddress McuAddress() const { return mcuAddress_; }
  Netlib::SocketAddress McuNetwireAddress() const { return netwireAddress_; }
  Netlib::SocketAddress AudioAddress() const;
  Netlib::SocketAddress AudioTcpAddress() const;
  Netlib::SocketAddress VideoAddress() const;
  Netlib::SocketAddress VideoTcpAddress() const;
  Netlib::SocketAddress AudioNetwireAddress() const;
  Netlib::SocketAddress VideoNetwireAddress() const;
  // The media servers' stream over UDP (their second ports set).
  Netlib::SocketAddress AudioStreamAddress() const;
  Netlib::SocketAddress VideoStreamAddress() const;

  void SendFault(int userId, Fault fault);
  // Closes the member's connection, or every connection.
  void Drop(int userId);
  void DropAll();
  // From now on every frame the server sends leaves one byte per send.
  void SplitByteByByte(bool on) { byteByByte_ = on; }
  // From now on the MCU keeps and counts what it gets and answers or passes on nothing: a test
  // tells the client the meeting's records itself.
  void Silence(bool on) { silent_ = on; }

  int Heartbeats() const { return heartbeats_.load(); }
  // The members' joins taken (again after a reconnect).
  int Joins() const { return joins_.load(); }
  // The frames a member sent, whole and in arrival order, from its join on.
  std::vector<std::string> FramesFrom(int userId) const;
  // Members of the meeting the server knows as joined, in joining order.
  std::vector<int> Members(int meetId) const;
  // Media packets relayed by the audio and video servers.
  int MediaRelayed() const;
  // Registrations the media servers took over the socket library.
  int MediaRegistrations() const;

 private:
  struct Connection {
    int userId = 0;
    int meetId = 0;
    bool netwire = false;  // blocks behind their length, else the bare frames
    std::string pending;
  };
  struct Meeting {
    int chairman = 0;
    int micCount = 3;
    int mode = 0;
    std::vector<int> holders;
    std::vector<MEET::MeetMemberT<SmartData::IData>> members;  // in joining order
  };

  void Run();
  void Accept(int listener);
  // False when the stream is broken: a wrong magic, an impossible length.
  bool Cut(int fd, Connection& connection);
  bool Read(int fd);
  bool HandleFrame(int fd, Connection& connection, const char* frame, uint32_t total);
  void Join(int fd, Connection& connection, const char* frame, uint32_t total);
  bool Listen(Connection& connection, int type, const char* frame, uint32_t total);
  // False for a frame that is not the request it claims to be.
  bool Request(const Connection& connection, int type, const char* frame, uint32_t total);
  void Leave(Connection& connection);
  void SendFrame(int fd, const char* bytes, size_t length);
  void ToOthers(const Connection& from, const char* frame, uint32_t total);
  int FdOf(int userId) const;
  void Changed(int meetId);

  void ServerList(int fd, const Connection& connection);

  Netlib::SocketAddress mcuAddress_, netwireAddress_;
  int listener_ = -1, netwireListener_ = -1;
  std::unique_ptr<MediaServer> audio_, video_;
  mutable std::mutex lock_;  // the state below, and every send of the MCU
  std::map<int, Connection> connections_;
  std::map<int, Meeting> meetings_;
  std::map<int, std::vector<std::string>> received_;  // by sender
  std::atomic<bool> byteByByte_{false};
  std::atomic<int> heartbeats_{0};
  std::atomic<int> joins_{0};
  std::atomic<bool> silent_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace TestServers

// One side of a peer-to-peer file transfer over a NAT-traversal link. The sending side pushes the
// file in bursts of blocks and tunes the burst from the receiver's requests; the receiving side
// writes blocks into a private temporary file, asks once a second for the first block it lacks,
// and when it holds every byte sends the completion notice and moves the file into place.
//
// Threads: the owner's (construction, Connect, Close, destruction), the client's own (Run, started
// when the link is up), the link's network threads (the three link handlers) and, once the file is
// whole, one that moves it into place. The lock guards the receive state, the writes, the last
// activity and the window, and is held only for that work: the owner is told outside it, and the
// thread is only ever asked to stop under it. Close waits for the thread a bounded time.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "Common/FileReader.h"
#include "Common/SysSection.h"
#include "Common/Thread.h"
#include "Tessel/net/engine/SocketAddress.h"
#include "Tessel/net/stun/StunSession.h"

namespace P2P {

// What a file client needs of its traversal link. The link calls the client's three handlers.
class FileLink {
 public:
  virtual ~FileLink() = default;
  virtual bool Join(const Netlib::SocketAddress& server, int session, uint32_t peerLanAddress) = 0;
  virtual int SendData(const void* data, int length) = 0;
  virtual int SendDataAcked(const void* data, int length) = 0;
  // No handler runs once it returns.
  virtual void Close() = 0;
};

struct FileLinkHandlers {
  STUN::StateCallback onState;
  STUN::SendResultCallback onSent;
  STUN::DataCallback onData;
};
using FileLinkFactory =
    std::function<std::unique_ptr<FileLink>(int ownId, int peerId, int role, const FileLinkHandlers& handlers)>;
// The link of the product: a STUN::StunClient.
std::unique_ptr<FileLink> MakeStunFileLink(int ownId, int peerId, int role, const FileLinkHandlers& handlers);

class FileClient : public Thread {
 public:
  // state 1 connecting, 2 transferring (total, done), 3 finished, 4 failed (reason).
  using StateHandler = boost::function<void(int state, int total, int done, int reason)>;
  enum Role { kSender = 1, kReceiver = 2 };
  enum Reason { kReasonNone = 0, kReasonFile = 1, kReasonTimeout = 2 };
  static constexpr int kStartWindow = 100;
  static constexpr DWORD kSilenceMs = 10000;
  static constexpr DWORD kTurnMs = 1000;
  // How long Close waits for the thread; every wait of the thread is one turn at most.
  static constexpr DWORD kCloseWaitMs = 3 * kTurnMs;

  // `size`: on the receiving side the size the user accepted; blocks of any other total are
  // dropped. `path`: the source, or the destination chosen by the user.
  FileClient(int fileId, int ownId, int peerId, int role, const std::wstring& path, int size, StateHandler onState,
             const FileLinkFactory& link = &MakeStunFileLink);
  ~FileClient() override;

  // Joins the traversal session; true when the join started.
  virtual bool Connect(const Netlib::SocketAddress& server, int session, uint32_t peerLanAddress);
  // Stops the thread, then the link; no report reaches the owner once it returned. False when the
  // thread did not end within kCloseWaitMs: it ends by itself later, and the client must live
  // until then (Linger), which its destructor waits for.
  virtual bool Close();
  // Keeps a closed client whose thread did not end in time until it has, away from the caller.
  static void Linger(boost::shared_ptr<FileClient> client);
  virtual int SendAcked(const void* data, int length);

  // The link's handlers (network threads).
  void OnStunState(int oldLevel, int newLevel, int reason);
  void OnSent(int sendId, int error);
  void OnDataReceived(const void* data, int length);

  // Where the received file ended up (the chosen path, or a numbered one beside it), once it is
  // there.
  std::wstring Path() const;
  int Window() const { return window_.load(); }
  int NextSerial() const { return nextSerial_.load(); }
  int BytesReceived() const;
  int Role() const { return role_; }

 protected:
  DWORD Run() override;
  void SignalStop() override;

  // Sending side: the block of that serial; its payload length (0 at or past the end).
  int SendNext(int serial);
  // What the owner is to be told once the lock is let go; state 0 for nothing.
  struct Outcome {
    int state = 0, total = 0, done = 0, reason = 0;
  };
  Outcome OnFileRequest(int offset);
  // Receiving side.
  void SendFileReq();
  void OnFileData(const uint8_t* data, int length);
  void Report(const Outcome& outcome);

  std::atomic<int> window_{kStartWindow};
  std::atomic<int> nextSerial_{0};
  std::atomic<int> requested_{-1};
  int total_ = 0;

 private:
  DWORD RunSender();
  DWORD RunReceiver();
  bool Prepare();
  bool OpenTemporaryFile();
  Outcome OnFileComplete();
  void CheckSilence();
  void Pause(HANDLE event, DWORD ms);
  // Failed for good: nothing more is taken, the thread ends, the owner hears it once.
  Outcome Fail(int reason);

  // Where the owner hears of the transfer, shared with the file's move into place, which may end
  // after the client; cut by Close.
  struct Owner;

  const int fileId_;
  const int ownId_;
  const int peerId_;
  const int role_;
  std::shared_ptr<Owner> owner_;
  std::unique_ptr<FileLink> link_;
  mutable CSysSection lock_;
  HANDLE stopEvent_ = nullptr;  // manual reset: set by a stop
  HANDLE wakeEvent_ = nullptr;  // auto reset: a request arrived, or a stop
  Common::CFileReader reader_;
  Common::CFileWriter writer_;
  std::wstring path_;  // the source, or the destination the user chose
  std::wstring tempPath_;
  std::vector<int16_t> received_;  // per serial: -1 received, else times requested
  int bytesReceived_ = 0;
  int burst_ = 0;  // blocks sent in order since the last pause
  std::atomic<int> latestSend_{0};
  DWORD lastActivity_ = 0;
  bool closing_ = false;
  bool ended_ = false;  // finished or failed: nothing more is taken or reported
  bool placing_ = false;  // the whole file was handed to its move into place
};

}  // namespace P2P

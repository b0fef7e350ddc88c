#include "Tessel/ui/chat/FileClient.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/kernel/Sync.h"
#include "Tessel/core/Tools.h"
#include "Tessel/net/stun/StunClient.h"
#include "Tessel/ui/chat/FileBlock.h"
#include "Tessel/ui/chat/FileDestination.h"

namespace P2P {
namespace {

constexpr int kTrace = 8;
constexpr int kWindowStep = 50;
constexpr int kWindowTrim = 10;
constexpr int kCloseGap = 10;  // a receiver fewer blocks behind than this gets a larger burst

class StunFileLink : public FileLink {
 public:
  StunFileLink(int ownId, int peerId, int role, const FileLinkHandlers& h)
      : client_(ownId, peerId, role, h.onState, h.onSent, h.onData) {}
  bool Join(const Netlib::SocketAddress& server, int session, uint32_t peerLan) override {
    Netlib::SocketAddress local;
    return client_.JoinSession(&local, server, session, peerLan);
  }
  int SendData(const void* data, int length) override { return client_.SendData(data, length); }
  int SendDataAcked(const void* data, int length) override { return client_.SendDataAcked(data, length); }
  void Close() override { client_.Close(); }

 private:
  STUN::StunClient client_;
};

}  // namespace

// Reports run under the owner's own mutex, so Close can cut them: once it returned none is under
// way and none follows. Progress is reported under the client's lock too, so it arrives in order;
// Close takes the two one after the other, never one inside the other. The owner's handler only
// posts and queues, so holding them is brief.
struct FileClient::Owner {
  void Report(const Outcome& outcome) {
    std::lock_guard<std::mutex> hold(lock);
    if (handler) handler(outcome.state, outcome.total, outcome.done, outcome.reason);
  }
  void Cut() {
    std::lock_guard<std::mutex> hold(lock);
    handler.clear();
  }
  std::mutex lock;
  StateHandler handler;
  std::wstring placed;  // where the received file ended up, under the lock
};

std::unique_ptr<FileLink> MakeStunFileLink(int ownId, int peerId, int role, const FileLinkHandlers& handlers) {
  return std::make_unique<StunFileLink>(ownId, peerId, role, handlers);
}

FileClient::FileClient(int fileId, int ownId, int peerId, int role, const std::wstring& path, int size,
                       StateHandler onState, const FileLinkFactory& link)
    : total_(role == kSender ? 0 : std::max(size, 0)),
      fileId_(fileId),
      ownId_(ownId),
      peerId_(peerId),
      role_(role == kSender ? kSender : kReceiver),
      owner_(std::make_shared<Owner>()),
      path_(path) {
  owner_->handler = std::move(onState);
  stopEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  wakeEvent_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  FileLinkHandlers handlers;
  handlers.onState = [this](int o, int n, int r) { OnStunState(o, n, r); };
  handlers.onSent = [this](int id, int error) { OnSent(id, error); };
  handlers.onData = [this](const void* data, int length) { OnDataReceived(data, length); };
  link_ = link(ownId, peerId, role_, handlers);
  if (role_ == kReceiver) received_.assign(static_cast<size_t>(total_ / kBlockPayload + 1), 0);
}

// A client that lingered is destroyed only here, once its thread ended by itself.
FileClient::~FileClient() {
  Close();
  while (!Stop(kTurnMs)) {
  }
  CloseHandle(wakeEvent_);
  CloseHandle(stopEvent_);
}

bool FileClient::Connect(const Netlib::SocketAddress& server, int session, uint32_t peerLanAddress) {
  return link_ && link_->Join(server, session, peerLanAddress);
}

bool FileClient::Close() {
  owner_->Cut();
  {
    CAutoLock hold(&lock_);
    closing_ = true;
  }
  // The thread waits a turn at most and never for the owner, so it ends once asked; one that does
  // not is left to end by itself, never killed.
  const bool ended = Stop(kCloseWaitMs) != 0;
  if (link_) link_->Close();
  CAutoLock hold(&lock_);
  if (ended) reader_.Close();  // else the thread still reads; it closes the source as it ends
  writer_.Close();
  // A part of a file is nobody's; a whole one belongs to its move into place.
  if (!placing_ && !tempPath_.empty()) DeleteFileW(tempPath_.c_str());
  return ended;
}

void FileClient::Linger(boost::shared_ptr<FileClient> client) {
  std::thread([client]() mutable { client.reset(); }).detach();
}

int FileClient::SendAcked(const void* data, int length) { return link_ ? link_->SendDataAcked(data, length) : 0; }

void FileClient::SignalStop() {
  Thread::SignalStop();
  SetEvent(stopEvent_);
  SetEvent(wakeEvent_);
}

void FileClient::Report(const Outcome& outcome) {
  if (outcome.state != 0) owner_->Report(outcome);
}

FileClient::Outcome FileClient::Fail(int reason) {
  ended_ = true;
  SignalStop();
  return Outcome{4, 0, 0, reason};
}

void FileClient::Pause(HANDLE event, DWORD ms) { WaitForSingleObject(event, ms); }

std::wstring FileClient::Path() const {
  std::lock_guard<std::mutex> hold(owner_->lock);
  return owner_->placed.empty() ? path_ : owner_->placed;
}

int FileClient::BytesReceived() const {
  CAutoLock hold(&lock_);
  return bytesReceived_;
}

void FileClient::OnStunState(int oldLevel, int newLevel, int reason) {
  CLogHelper::Log(kTrace, L"FileClient::OnStunState()", L"File Session(id=%d) State Change from %d to %d", fileId_,
                  oldLevel, newLevel);
  if (oldLevel == newLevel || newLevel > STUN::STUN_HOLE) return;
  if (newLevel == STUN::STUN_CLOSE) {
    {
      // A finished transfer has nothing more to report when its link ends later.
      CAutoLock hold(&lock_);
      if (ended_) return;
    }
    Report(reason > 0 ? Outcome{4, 0, 0, reason} : Outcome{3, 0, 0, 0});
    SignalStop();
    return;
  }
  if (newLevel != STUN::STUN_HOLE) {
    Report(Outcome{1, 0, 0, 0});
    return;
  }
  Report(Outcome{2, 0, 0, 0});
  CAutoLock hold(&lock_);
  if (closing_ || ended_ || m_thread) return;
  if (Prepare()) {
    Start();
    return;
  }
  CLogHelper::Log(1, L"FileClient::OnStunState()", L"Cannot open the file of session %d", fileId_);
  Report(Fail(kReasonFile));
}

// Before the thread runs, so a block or request that arrives at once finds the file open.
bool FileClient::Prepare() {
  if (role_ == kReceiver) return OpenTemporaryFile();
  const int size = reader_.Open(path_.c_str());
  if (size <= 0) return false;
  total_ = size;
  return true;
}

void FileClient::OnSent(int sendId, int error) {
  if (error != 0 && sendId <= latestSend_.load())
    CLogHelper::Log(1, L"CFileView::OnSent()", L"SendNext Packet Error - index:%d Err:%d", sendId, error);
}

void FileClient::OnDataReceived(const void* data, int length) {
  FileBlockHeader header;
  if (!FileBlockHeader::Read(data, length, header)) return;
  if (length - kBlockHeaderSize != header.length)
    CLogHelper::Log(kTrace, L"CFileView::OnDataReceived() HAS ERROR", L"recvData offset: %d length=%d len=%d",
                    header.offset, header.length, length);
  if (role_ == kSender) {
    // Requests and the notice are headers alone, naming the file this side sends.
    if (length != kBlockHeaderSize) return;
    CAutoLock hold(&lock_);
    if (header.total != total_) return;
    Report(OnFileRequest(header.offset));
    return;
  }
  OnFileData(static_cast<const uint8_t*>(data), length);
}

DWORD FileClient::Run() {
  return role_ == kSender ? RunSender() : RunReceiver();
}

DWORD FileClient::RunSender() {
  while (m_running) {
    const int requested = requested_.exchange(-1);
    if (requested >= 0) {
      SendNext(requested / kBlockPayload);
    } else {
      int serial = nextSerial_.load();
      if (SendNext(serial) > 0) {
        // A request may have rewound the order meanwhile: that rewind wins.
        nextSerial_.compare_exchange_strong(serial, serial + 1);
        if (++burst_ >= window_.load()) {
          burst_ = 0;
          Pause(stopEvent_, kTurnMs);
        }
      } else {
        // Everything went out once: only requests say what is still missing.
        Pause(wakeEvent_, kTurnMs);
      }
    }
    CheckSilence();
  }
  CAutoLock hold(&lock_);
  reader_.Close();
  return 0;
}

int FileClient::SendNext(int serial) {
  if (serial < 0) return 0;
  uint8_t block[kBlockHeaderSize + kBlockPayload];
  const int offset = serial * kBlockPayload;
  if (offset >= total_) return 0;
  const int n = reader_.Read(block + kBlockHeaderSize, kBlockPayload, offset);
  if (n < 1) return 0;
  FileBlockHeader{total_, n, offset}.Write(block);
  latestSend_ = link_->SendData(block, kBlockHeaderSize + n);
  DebugPrintf(L"CFileView::SendNext() ----[serial:%d  len:%d]\r\n", serial, kBlockHeaderSize + n);
  return n;
}

FileClient::Outcome FileClient::OnFileRequest(int offset) {
  lastActivity_ = GetTickCount();
  if (offset == kCompletionOffset) {
    if (ended_) return Outcome();
    ended_ = true;
    nextSerial_ = -1;
    SignalStop();
    return Outcome{3, 0, 0, 0};
  }
  if (offset < 0 || offset >= total_ || offset % kBlockPayload != 0) return Outcome();
  requested_ = offset;
  const Outcome progress{2, total_, offset, 0};
  const int serial = offset / kBlockPayload;
  DebugPrintf(L"FileClient::OnFileRequest() ---- Recv Request for [serial:%d]\r\n", serial);
  const int ahead = nextSerial_.load() - serial;
  int window = window_.load();
  if (ahead >= window) {
    window -= kWindowStep;
    nextSerial_ = serial;
  } else if (ahead < kCloseGap) {
    window += kWindowStep;
  } else {
    window -= kWindowTrim;
  }
  window_ = window > 0 ? window : kWindowTrim;
  SetEvent(wakeEvent_);
  return progress;
}

DWORD FileClient::RunReceiver() {
  while (m_running) {
    Pause(stopEvent_, kTurnMs);
    if (!m_running) break;
    SendFileReq();
    CheckSilence();
  }
  return 0;
}

// Created exclusively in the user's own temporary folder, so nobody else can have it opened.
bool FileClient::OpenTemporaryFile() {
  const std::wstring folder = GetTempFolder(L"Files");
  if (folder.empty()) return false;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::wstring path = folder + L"recv-" + std::to_wstring(fileId_) + L"-" + CTools::CreateGuidString() + L".part";
    if (writer_.OpenNew(path.c_str()) != 0) continue;
    tempPath_ = path;
    return true;
  }
  return false;
}

void FileClient::SendFileReq() {
  CAutoLock hold(&lock_);
  // Nothing is asked before the first block: the sender's first burst is on its way.
  if (lastActivity_ == 0 || ended_) return;
  for (size_t serial = 0; serial < received_.size(); ++serial) {
    if (received_[serial] < 0) continue;
    if (received_[serial] < INT16_MAX) ++received_[serial];
    DebugPrintf(L"SendFileReq() ---- Send Request for [serial:%d]\r\n", static_cast<int>(serial));
    const std::vector<uint8_t> request = FileRequest(total_, static_cast<int>(serial) * kBlockPayload);
    SendAcked(request.data(), static_cast<int>(request.size()));
    return;
  }
}

void FileClient::OnFileData(const uint8_t* data, int length) {
  FileBlockHeader header;
  if (!FileBlockHeader::Read(data, length, header)) return;
  CAutoLock hold(&lock_);
  if (ended_ || header.total != total_ || header.offset < 0 || header.offset % kBlockPayload != 0) return;
  if (header.offset >= total_) return;
  // Each block carries exactly its part of the file: 1024 bytes, the last one the rest.
  const int expected = std::min(kBlockPayload, total_ - header.offset);
  if (header.length != expected || length != kBlockHeaderSize + expected) return;
  lastActivity_ = GetTickCount();
  const size_t serial = static_cast<size_t>(header.offset / kBlockPayload);
  if (received_[serial] < 0) return;
  const int written = writer_.Write(data + kBlockHeaderSize, expected, header.offset);
  if (written == 0) {
    // The folder or the disk takes no more: asking again would fail again for ever.
    CLogHelper::Log(1, L"FileClient::OnFileData()", L"Block %d of session %d cannot be written",
                    static_cast<int>(serial), fileId_);
    Report(Fail(kReasonFile));
    return;
  }
  bytesReceived_ += written;
  received_[serial] = -1;
  DebugPrintf(L"[ OnFileData-OK:%d(%d)]\n", static_cast<int>(serial), written);
  Report(bytesReceived_ == total_ ? OnFileComplete() : Outcome{2, total_, bytesReceived_, 0});
}

// The sender is told first, as it waits for nothing else; the file then goes into place on a
// thread of its own, since a copy to another file system can take long and must hold up neither
// the lock nor a network thread. Only a file that is there is reported finished.
FileClient::Outcome FileClient::OnFileComplete() {
  ended_ = true;
  const bool whole = writer_.Close();
  SignalStop();
  if (!whole) return Outcome{4, 0, 0, kReasonFile};
  const std::vector<uint8_t> notice = FileRequest(total_, kCompletionOffset);
  SendAcked(notice.data(), static_cast<int>(notice.size()));
  DebugPrintf(L"CFileView::OnFileComplete() ---- Send Complete Info[%d] - FileName:%ls \r\n", total_, path_.c_str());
  placing_ = true;
  std::thread([owner = owner_, temporary = tempPath_, chosen = path_] {
    const std::wstring placed = PlaceReceivedFile(temporary, chosen);
    {
      std::lock_guard<std::mutex> hold(owner->lock);
      owner->placed = placed;
    }
    owner->Report(placed.empty() ? Outcome{4, 0, 0, kReasonFile} : Outcome{3, 0, 0, 0});
  }).detach();
  return Outcome();
}

void FileClient::CheckSilence() {
  CAutoLock hold(&lock_);
  if (lastActivity_ == 0 || ended_) return;
  if (GetTickCount() - lastActivity_ <= kSilenceMs) return;
  // Once is enough: the transfer has failed and the thread ends.
  Report(Fail(kReasonTimeout));
}

}  // namespace P2P

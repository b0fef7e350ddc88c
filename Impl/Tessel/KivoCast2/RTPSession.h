// One cast session: the caster's encoded frames cut into fragments for the cast server, the
// viewer's fragments reassembled into frames for the playback window, and the session's
// announcements (three joins when it opens, one every 45 seconds, a leave when it closes) on a
// thread of its own.
#pragma once

#include <memory>

#include "Common/Thread.h"
#include "Tessel/KivoCast2/CanvasWindow.h"
#include "Tessel/KivoCast2/CaptureImpl.h"
#include "Tessel/KivoCast2/RTPClient.h"
#include "Tessel/meeting/PacketAssembler.h"
#include "Tessel/meeting/VideoSender.h"

class CRTPSession : public CVideoSender, public Thread {
 public:
  static constexpr DWORD kKeepAliveMs = 45000;

  CRTPSession(int user, int session);
  ~CRTPSession() override;

  // Opens the sockets (a relay address of 0: UDP to the cast server) and starts the session
  // thread; false when the sockets cannot be opened.
  bool Open(const Netlib::SocketAddress& castServer, const Netlib::SocketAddress& relay);
  // Stops playback, capture and the session thread, says goodbye and closes the sockets; nothing
  // when not open.
  void Close();
  bool IsOpen() const { return open_.load(); }

  void OnVideoFrame(const unsigned char* data, int length, int keyFrame) override;
  // One datagram from the cast server, on an engine thread.
  void OnRecv(const char* data, int length);

  int CaptureWindow(HWND window) { return capture_.CaptureWindow(window); }
  int CaptureRect(const RECT* rect) { return capture_.CaptureRect(rect); }
  int CaptureWebcam(const wchar_t* device) { return capture_.CaptureWebcam(device); }
  int Play(HWND window) { return canvas_.Play(window); }

  int Session() const { return session_; }
  CCanvasWindow& Canvas() { return canvas_; }
  CCaptureImpl& Capture() { return capture_; }
  // Null until opened.
  const RTPClient* Client() const { return client_.get(); }
  // Statistics: fragments taken, and whole frames handed to the playback window.
  int Fragments() const { return fragments_.load(); }
  int Frames() const { return frames_.load(); }

 protected:
  DWORD Run() override;
  void SignalStop() override;

 private:
  void SendControl(uint16_t type);

  const int session_;
  const int user_;
  std::unique_ptr<RTPClient> client_;
  std::atomic<bool> open_{false};
  HANDLE wake_ = nullptr;
  CCanvasWindow canvas_;
  CCaptureImpl capture_;
  MEET::PacketAssembler assembler_;
  std::atomic<int> fragments_{0};
  std::atomic<int> frames_{0};
};

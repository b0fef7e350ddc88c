// Captures 16-bit PCM from the default sound-capture device and delivers it in chunks of a fixed
// size on a thread of its own, woken by the capture buffer's notification positions.
#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/dsound/DSound.h"

class CSound_DxCapture {
 public:
  typedef void (*DeliverFunction)(void* context, const BYTE* data, int32_t length);

  CSound_DxCapture(int sampleRate, int bitsPerSample, int channels, DWORD chunkBytes);
  virtual ~CSound_DxCapture();
  CSound_DxCapture(const CSound_DxCapture&) = delete;
  CSound_DxCapture& operator=(const CSound_DxCapture&) = delete;

  // Installs the delivery and starts capturing; a capture already running is stopped first, so
  // one thread delivers at a time. 1 when capturing runs, 0 otherwise.
  int Open(DeliverFunction deliver, void* context);
  // Stops capturing, waits for the capture thread and releases the device; nothing when idle.
  // From the capture thread itself (a listener) it only stops: the thread is waited for by the
  // next Open or the destructor.
  void StopCapture();
  bool Capturing() const { return state_ == kRunning; }

 private:
  static const int kNotifications = 20;
  enum State : LONG { kRunning = 0, kIdle = 1, kEnded = 2 };

  int StartCapture();
  void ReleaseDevice();
  // Waits for an ended capture thread and closes its handle and the event; not on that thread.
  void Reap();
  static DWORD CaptureThread(LPVOID self);
  void Deliver();
  void DeliverRound(IDirectSoundCaptureBuffer8* buffer);
  void DeliverPart(const BYTE* data, DWORD length);

  IDirectSoundCapture8* capture_ = nullptr;
  IDirectSoundCaptureBuffer8* buffer_ = nullptr;
  IDirectSoundNotify* notify_ = nullptr;
  HANDLE event_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  std::atomic<LONG> state_{kIdle};
  DSBPOSITIONNOTIFY positions_[kNotifications] = {};
  DWORD readOffset_ = 0;
  DeliverFunction deliver_ = nullptr;
  void* context_ = nullptr;
  WAVEFORMATEX format_{};
  DWORD chunkBytes_;
  DWORD bufferBytes_ = 0;
};

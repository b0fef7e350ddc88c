#include "Tessel/libvidora/SoundDxCapture.h"

#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Sync.h"
#include "Platform/kernel/Threads.h"

namespace {

template <class T>
void ReleaseHeld(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

CSound_DxCapture::CSound_DxCapture(int sampleRate, int bitsPerSample, int channels, DWORD chunkBytes)
    : chunkBytes_(chunkBytes) {
  format_.wFormatTag = WAVE_FORMAT_PCM;
  format_.nChannels = static_cast<WORD>(channels);
  format_.nSamplesPerSec = static_cast<DWORD>(sampleRate);
  format_.wBitsPerSample = static_cast<WORD>(bitsPerSample);
}

CSound_DxCapture::~CSound_DxCapture() {
  StopCapture();
  Reap();
}

int CSound_DxCapture::Open(DeliverFunction deliver, void* context) {
  StopCapture();
  Reap();
  deliver_ = deliver;
  context_ = context;
  format_.nBlockAlign = static_cast<WORD>(format_.nChannels * format_.wBitsPerSample / 8);
  format_.nAvgBytesPerSec = format_.nSamplesPerSec * format_.nBlockAlign;
  format_.cbSize = 0;
  return StartCapture();
}

int CSound_DxCapture::StartCapture() {
  bufferBytes_ = kNotifications * chunkBytes_;
  IDirectSoundCaptureBuffer* plain = nullptr;
  DSCBUFFERDESC description{};
  description.dwSize = sizeof description;
  description.dwBufferBytes = bufferBytes_;
  description.lpwfxFormat = &format_;
  bool started = SUCCEEDED(DirectSoundCaptureCreate8(nullptr, &capture_, nullptr)) &&
                 SUCCEEDED(capture_->CreateCaptureBuffer(&description, &plain, nullptr)) &&
                 SUCCEEDED(plain->QueryInterface(IID_IDirectSoundCaptureBuffer8, reinterpret_cast<void**>(&buffer_)));
  ReleaseHeld(plain);
  readOffset_ = 0;
  started = started && SUCCEEDED(buffer_->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify_)));
  if (started) {
    event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    for (int i = 0; i < kNotifications; ++i) positions_[i] = {chunkBytes_ * (i + 1) - 1, event_};
    started = event_ && SUCCEEDED(notify_->SetNotificationPositions(kNotifications, positions_)) &&
              SUCCEEDED(buffer_->Start(DSCBSTART_LOOPING));
  }
  if (!started) {
    ReleaseDevice();
    if (event_) CloseHandle(event_);
    event_ = nullptr;
    return 0;
  }
  state_ = kRunning;
  thread_ = CreateThread(nullptr, 0, &CSound_DxCapture::CaptureThread, this, 0, &threadId_);
  SetThreadPriority(thread_, THREAD_PRIORITY_HIGHEST);
  return 1;
}

void CSound_DxCapture::ReleaseDevice() {
  ReleaseHeld(notify_);
  ReleaseHeld(buffer_);
  ReleaseHeld(capture_);
}

DWORD CSound_DxCapture::CaptureThread(LPVOID self) {
  auto* capture = static_cast<CSound_DxCapture*>(self);
  while (capture->state_ == kRunning) {
    if (WaitForSingleObject(capture->event_, INFINITE) != WAIT_OBJECT_0 || capture->state_ != kRunning) break;
    capture->Deliver();
  }
  capture->state_ = kEnded;
  return 0;
}

void CSound_DxCapture::Deliver() {
  if (!deliver_) return;
  // Held for the round: a listener may stop the capture from this thread.
  IDirectSoundCaptureBuffer8* buffer = buffer_;
  buffer->AddRef();
  DeliverRound(buffer);
  buffer->Release();
}

void CSound_DxCapture::DeliverRound(IDirectSoundCaptureBuffer8* buffer) {
  DWORD capturePosition = 0;
  DWORD readPosition = 0;
  if (FAILED(buffer->GetCurrentPosition(&capturePosition, &readPosition))) return;
  LONG available = static_cast<LONG>(readPosition) - static_cast<LONG>(readOffset_);
  if (available < 0) available += static_cast<LONG>(bufferBytes_);
  const DWORD bytes = static_cast<DWORD>(available) / chunkBytes_ * chunkBytes_;
  if (bytes == 0) return;
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD length1 = 0;
  DWORD length2 = 0;
  if (FAILED(buffer->Lock(readOffset_, bytes, &part1, &length1, &part2, &length2, 0))) return;
  try {
    DeliverPart(static_cast<const BYTE*>(part1), length1);
    if (part2) DeliverPart(static_cast<const BYTE*>(part2), length2);
  } catch (...) {
    // A listener that throws loses the rest of this round, not the capture.
  }
  buffer->Unlock(part1, length1, part2, length2);
}

void CSound_DxCapture::DeliverPart(const BYTE* data, DWORD length) {
  for (DWORD done = 0; length - done >= chunkBytes_; done += chunkBytes_) {
    deliver_(context_, data + done, static_cast<int32_t>(chunkBytes_));
  }
  readOffset_ = (readOffset_ + length) % bufferBytes_;
}

void CSound_DxCapture::StopCapture() {
  if (state_ != kRunning) return;
  buffer_->Stop();
  state_ = kIdle;
  SetEvent(event_);
  // Stopped by flag and waited for; the thread ends after the round it is in. Stopped from the
  // thread itself (a listener), it cannot wait for itself: the next Open or the destructor does.
  Reap();
  ReleaseDevice();
}

void CSound_DxCapture::Reap() {
  if (!thread_ || GetCurrentThreadId() == threadId_) return;
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(event_);
  thread_ = nullptr;
  event_ = nullptr;
  threadId_ = 0;
}

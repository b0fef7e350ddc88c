// Sound from a wave-in device, recorded on a worker thread into a ring of six buffers of one
// second each; every filled buffer goes to the data callback on that thread, which should return
// quickly: the buffer is queued again only after it returns.
#pragma once

#include <functional>

#include "Common/Thread.h"
#include "Platform/media/WaveIn.h"

namespace Common {

class CWaveCaptureImpl : public Thread {
 public:
  typedef std::function<void(const BYTE* data, int length)> DataCallback;
  static const int kBufferCount = 6;

  CWaveCaptureImpl(UINT deviceId, DataCallback callback);
  ~CWaveCaptureImpl() override;

  // Opens the device in `format` and starts recording; a device or format that cannot be used
  // leaves the capture closed.
  void Start(const WAVEFORMATEX& format);
  void Stop();

 protected:
  DWORD Run() override;

 private:
  void Open();
  bool QueueBuffers();
  // Stops the thread (waiting at most `lastWaitMs` after a reset) and closes the device.
  void Shutdown(DWORD lastWaitMs);
  void ReleaseDevice();
  void FreeBuffers();
  void CloseEvent();
  static void DropError(MMRESULT error);

  UINT m_deviceId;
  HWAVEIN m_device = nullptr;
  WAVEFORMATEX m_format{};
  HANDLE m_event = nullptr;
  WAVEHDR m_buffers[kBufferCount]{};
  DataCallback m_callback;
};

}  // namespace Common

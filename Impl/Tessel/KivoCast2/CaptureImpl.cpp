#include "Tessel/KivoCast2/CaptureImpl.h"

#include <vector>

#include "Common/LogHelper.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/media/VideoCodec.h"
#include "Tessel/KivoCast2/CastPackets.h"

using KivoCast::kFramePrefix;

CCaptureImpl::CCaptureImpl(CVideoSender* sink)
    : camera_(this, &CCaptureImpl::CameraFrame),
      grabber_([this](int width, int height, const unsigned char* data, int length) {
        OnWindowFrame(width, height, data, length);
      }),
      sink_(sink) {}

CCaptureImpl::~CCaptureImpl() { Stop(); }

bool CCaptureImpl::Begin(bool camera) {
  Stop();
  camera_flag_ = camera;
  // Each capture has its own semaphore: a shared one would hand one capture's wake-ups to another.
  if (!semaphore_) semaphore_ = CreateSemaphoreW(nullptr, 0, kMaxWaiting, nullptr);
  return semaphore_ && Start();
}

int CCaptureImpl::CaptureWindow(HWND window) {
  if (!Begin(false)) return 0;
  rate_ = 10;
  return grabber_.Start(window, nullptr, rate_);
}

int CCaptureImpl::CaptureRect(const RECT* rect) {
  if (!Begin(false)) return 0;
  rate_ = 10;
  return grabber_.Start(nullptr, rect, rate_);
}

int CCaptureImpl::CaptureWebcam(const wchar_t* device) {
  if (!Begin(true)) return 0;
  width_ = kCameraWidth;
  height_ = kCameraHeight;
  rate_ = kCameraRate;
  const int result = camera_.Open(device, width_, height_, rate_);
  if (result != 0) DebugPrintf(L"Open Camera(%ls) Failed\r\n", device ? device : L"");
  return result;
}

void CCaptureImpl::Stop() {
  if (!m_thread) return;
  if (camera_flag_) {
    if (camera_.IsOpen()) camera_.Close();
  } else {
    grabber_.Stop();
  }
  InterlockedExchange(&m_running, 0);
  ReleaseSemaphore(semaphore_, 1, nullptr);
  // A thread that does not end in time keeps waiting on the semaphore, which then stays.
  if (Thread::Stop(3000)) {
    CloseHandle(semaphore_);
    semaphore_ = nullptr;
  }
  queue_.Clear();
}

void CCaptureImpl::CameraFrame(void* context, unsigned char* frame, int len) {
  static_cast<CCaptureImpl*>(context)->OnCameraFrame(frame, len);
}

void CCaptureImpl::OnCameraFrame(const unsigned char* data, int length) { Queue(width_, height_, data, length); }

void CCaptureImpl::OnWindowFrame(int width, int height, const unsigned char* data, int length) {
  Queue(width, height, data, length);
}

void CCaptureImpl::Queue(int width, int height, const unsigned char* data, int length) {
  if (!data || length <= 0) return;
  auto block = std::make_shared<DataBlock>();
  block->Set(width, height, data, length);
  queue_.Push(std::move(block));
  ReleaseSemaphore(semaphore_, 1, nullptr);
}

DWORD CCaptureImpl::Run() {
  CEncoder encoder;
  int width = 0, height = 0, frames = 0;
  std::vector<unsigned char> output;
  while (m_running) {
    if (WaitForSingleObject(semaphore_, INFINITE) != WAIT_OBJECT_0) continue;
    DataBlockPtr block;
    if (!queue_.Pop(block)) continue;
    ++frames;
    if (block->Width() != width || block->Height() != height) {
      if (encoder.IsOpen()) encoder.Close();
      if (!encoder.Open(CEncoder::kCodecH264, block->Width(), block->Height(), rate_)) {
        DebugPrintf(L"Encoder Open Failed!\r\n");
        break;
      }
      ++encoderOpens_;
      output.assign(static_cast<size_t>(block->Width()) * block->Height() * 3 + 1024, 0);
      width = block->Width();
      height = block->Height();
    }
    KivoCast::WriteFramePrefix(KivoCast::FramePrefix{24, CEncoder::kCodecH264, width, height}, output.data());
    int written = static_cast<int>(output.size()) - kFramePrefix;
    int keyFrame = 0;
    encoder.Encode(const_cast<unsigned char*>(block->Data()), block->Length(), output.data() + kFramePrefix, written,
                   keyFrame);
    if (written < 1) {
      DebugPrintf(L"Encode Video Data Failed[%d]\r\n", frames);
      width = height = 0;  // the next picture opens the encoder again
      continue;
    }
    DebugPrintf(L"Encode Video Data Success[%d]\r\n", frames);
    if (sink_) sink_->OnVideoFrame(output.data(), written + kFramePrefix, keyFrame);
  }
  if (encoder.IsOpen()) encoder.Close();
  return 0;
}

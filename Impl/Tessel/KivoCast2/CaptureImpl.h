// The caster's side of a session: raw pictures from the window grabber or the camera are queued,
// and one encoder thread codes them in order, puts the 8-byte frame prefix (bits per pixel,
// codec, width, height) in front of each and hands them to the session.
#pragma once

#include <atomic>
#include <memory>

#include "Common/Thread.h"
#include "Platform/media/Webcam.h"
#include "Tessel/KivoCast2/BlockQueue.h"
#include "Tessel/KivoCast2/WindowCapture.h"
#include "Tessel/meeting/VideoSender.h"

class CCaptureImpl : public Thread {
 public:
  // Raw pictures waiting beyond this many are dropped oldest first (a 1280 x 720 one is 2.7 MB).
  static constexpr size_t kQueueBound = 8;
  static constexpr LONG kMaxWaiting = 2000;
  // How long a stop waits before it logs the encoder thread as late.
  static constexpr DWORD kStopMs = 3000;
  static constexpr int kCameraWidth = 320;
  static constexpr int kCameraHeight = 240;
  static constexpr int kCameraRate = 20;

  explicit CCaptureImpl(CVideoSender* sink);
  ~CCaptureImpl() override;

  int CaptureWindow(HWND window);
  int CaptureRect(const RECT* rect);
  int CaptureWebcam(const wchar_t* device);
  void Stop();

  virtual void OnCameraFrame(const unsigned char* data, int length);
  virtual void OnWindowFrame(int width, int height, const unsigned char* data, int length);

  // For the tests: the camera format in use, encoder opens, queued pictures.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Rate() const { return rate_; }
  int EncoderOpens() const { return encoderOpens_.load(); }
  size_t Queued() { return queue_.Size(); }

 protected:
  DWORD Run() override;

 private:
  // Stops what runs, makes the semaphore and starts the encoder thread; false when it cannot.
  bool Begin(bool camera);
  void Queue(int width, int height, const unsigned char* data, int length);
  static void CameraFrame(void* context, unsigned char* frame, int len);

  CCameraCapture camera_;
  CWindowCapture grabber_;
  CBlockQueue queue_{kQueueBound};
  HANDLE semaphore_ = nullptr;
  CVideoSender* const sink_;
  int width_ = 0;
  int height_ = 0;
  int rate_ = 0;
  bool camera_flag_ = false;
  std::atomic<int> encoderOpens_{0};
};

// The camera component: a camera opened by name delivers its pictures (24-bit, rows bottom-up)
// to a callback on a thread of its own; EnumVideoDevice lists the cameras.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Platform {
class CameraStream;
}

typedef void (*CameraFrameCallback)(void* context, unsigned char* frame, int len);
typedef void (*VideoDeviceCallback)(void* context, const wchar_t* name);

class CCameraCapture {
 public:
  enum { kOpened = 0, kNoCamera = 1, kCannotStart = 2 };

  CCameraCapture(void* context, CameraFrameCallback callback);
  ~CCameraCapture();
  CCameraCapture(const CCameraCapture&) = delete;
  CCameraCapture& operator=(const CCameraCapture&) = delete;

  // 0 when the camera delivers; width, height and rate become what it delivers. An empty or
  // unknown name opens the first camera. An open camera is closed first.
  int Open(const wchar_t* deviceName, int& width, int& height, int& rate);
  int IsOpen();
  // Returns once the delivery thread has ended (a callback in progress has returned).
  void Close();

 private:
  void* const context_;
  const CameraFrameCallback callback_;
  std::mutex lock_;  // the stream and its thread, handed over between Open and Close
  std::shared_ptr<Platform::CameraStream> stream_;
  std::thread thread_;
  // Read from any thread; cleared only once Close is done with the stream.
  std::atomic<bool> open_{false};
};

// Calls back once per camera with its name; returns the number of cameras.
int EnumVideoDevice(void* context, VideoDeviceCallback callback);

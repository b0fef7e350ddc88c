#include <vector>

#include "Platform/media/CameraSources.h"
#include "Platform/media/Webcam.h"

CCameraCapture::CCameraCapture(void* context, CameraFrameCallback callback) : context_(context), callback_(callback) {}

CCameraCapture::~CCameraCapture() { Close(); }

int CCameraCapture::Open(const wchar_t* deviceName, int& width, int& height, int& rate) {
  Close();
  const std::shared_ptr<Platform::CameraSource> camera = Platform::CameraSourceNamed(deviceName ? deviceName : L"");
  if (!camera) return kNoCamera;
  const Platform::CameraFormat format = Platform::NearestFormat(camera->Formats(), {width, height, rate});
  std::shared_ptr<Platform::CameraStream> stream = camera->Open(format);
  if (!stream) return kCannotStart;
  width = format.width;
  height = format.height;
  rate = format.rate;
  std::lock_guard<std::mutex> guard(lock_);
  stream_ = stream;
  open_ = true;
  // The thread keeps its own reference: a callback may close the camera it is called from.
  thread_ = std::thread([stream, callback = callback_, context = context_] {
    std::vector<uint8_t> frame;
    while (stream->Read(frame)) {
      if (callback) callback(context, frame.data(), static_cast<int>(frame.size()));
    }
  });
  return kOpened;
}

int CCameraCapture::IsOpen() { return open_.load() ? 1 : 0; }

void CCameraCapture::Close() {
  std::shared_ptr<Platform::CameraStream> stream;
  std::thread thread;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!stream_) return;
    stream = std::move(stream_);
    thread = std::move(thread_);
  }
  stream->Stop();
  // A callback that closes its own camera cannot wait for itself.
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();
  } else if (thread.joinable()) {
    thread.join();
  }
  open_ = false;
}

int EnumVideoDevice(void* context, VideoDeviceCallback callback) {
  const std::vector<std::shared_ptr<Platform::CameraSource>> cameras = Platform::CameraSources();
  for (const auto& camera : cameras) {
    if (callback) callback(context, camera->Name().c_str());
  }
  return static_cast<int>(cameras.size());
}

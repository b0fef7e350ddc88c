#include "Tessel/libvidora/LiveCapture.h"

#include "Tessel/libvidora/CaptureListener.h"

namespace {

const DWORD kSoundChunkBytes = 4096;

// The camera a recording uses: the smallest display name.
std::wstring ChosenCamera() {
  DeviceMap devices;
  EnumDevices(CLSID_VideoInputDeviceCategory, &devices);
  return devices.empty() ? std::wstring() : devices.begin()->first;
}

}  // namespace

CLiveCapture::~CLiveCapture() {
  Shutdown();
  // In this order: the graph holds the device record, the frame thread the graph.
  graph_.reset();
  device_.reset();
  videoThread_.reset();
  sound_.reset();
}

void CLiveCapture::Build(const VidoraSettings& s, DSCaptureListener* listener) {
  listener_ = listener;
  const std::wstring camera = ChosenCamera();
  sound_ = std::make_unique<CSound_DxCapture>(s.sampleRate, 16, s.channels, kSoundChunkBytes);
  channels_ = s.channels;
  sampleRate_ = s.sampleRate;
  OpenSound();
  if (s.Camera()) {
    device_ = std::make_unique<DSVideoCaptureDevice>(camera, s.cameraWidth, s.cameraHeight, s.frameRate);
    graph_ = std::make_unique<DSVideoGraph>();
    if (graph_->Create(device_.get()) != 0) return;
  }
  videoThread_ = std::make_unique<VideoThread>(graph_.get(), s.Camera() && graph_ && graph_->Built(), s.Desktop(),
                                               s.left, s.top, s.width, s.height, s.outputWidth, s.outputHeight,
                                               s.setting, s.frameRate);
  videoThread_->SetListener(listener);
}

void CLiveCapture::OpenSound() {
  if (sound_ && !sound_->Open(&CLiveCapture::DeliverSound, this)) sound_.reset();
}

void CLiveCapture::DeliverSound(void* context, const BYTE* data, int32_t length) {
  auto* capture = static_cast<CLiveCapture*>(context);
  if (capture->listener_) capture->listener_->OnSound(data, length);
}

void CLiveCapture::Startup() {
  OpenSound();
  if (videoThread_) videoThread_->Start();
  if (graph_ && graph_->MediaControl()) graph_->MediaControl()->Run();
}

void CLiveCapture::Shutdown() {
  if (graph_ && graph_->MediaControl()) {
    graph_->MediaControl()->Stop();
    LONG code = 0;
    const bool waited = !graph_->MediaEvent() || SUCCEEDED(graph_->MediaEvent()->WaitForCompletion(-1, &code));
    if (waited && graph_->GraphBuilder()) graph_->GraphBuilder()->Abort();
  }
  if (videoThread_) {
    videoThread_->Stop();
    videoThread_->Join();
  }
  if (sound_) sound_->StopCapture();
}

// The capture set of a recording: the camera (device record and graph), the frame thread and
// the sound capture, each present only when it could be set up, and the listener that receives
// what they capture.
#pragma once

#include <memory>

#include "Tessel/libvidora/SoundDxCapture.h"
#include "Tessel/libvidora/VideoGraph.h"
#include "Tessel/libvidora/VideoThread.h"

class DSCaptureListener;

struct VidoraSettings {
  int sampleRate;
  int channels;
  int left;
  int top;
  int width;
  int height;
  int cameraWidth;
  int cameraHeight;
  int outputWidth;
  int outputHeight;
  int setting;
  int frameRate;
  bool Desktop() const { return width > 0 && height > 0; }
  bool Camera() const { return cameraWidth > 0 && cameraHeight > 0; }
};

class CLiveCapture {
 public:
  CLiveCapture() = default;
  ~CLiveCapture();
  CLiveCapture(const CLiveCapture&) = delete;
  CLiveCapture& operator=(const CLiveCapture&) = delete;

  // Sets up what can be set up; sound is captured from here on.
  void Build(const VidoraSettings& settings, DSCaptureListener* listener);
  void Startup();
  void Shutdown();

  VideoThread* Frames() const { return videoThread_.get(); }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }

 private:
  static void DeliverSound(void* context, const BYTE* data, int32_t length);
  void OpenSound();

  std::unique_ptr<DSVideoCaptureDevice> device_;
  std::unique_ptr<DSVideoGraph> graph_;
  std::unique_ptr<VideoThread> videoThread_;
  std::unique_ptr<CSound_DxCapture> sound_;
  DSCaptureListener* listener_ = nullptr;
  int channels_ = 0;
  int sampleRate_ = 0;
};

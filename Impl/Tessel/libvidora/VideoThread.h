// The frame source of a recording: on its own thread, once per period of the frame rate, it grabs
// the desktop region at the output size, lays the camera picture over its top-left corner when a
// camera is active, and hands the frame (rows bottom-up at the screen's depth) with a key flag to
// the listener. Pacing sleeps until a deadline on the platform clock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Tessel/libvidora/SimpleThread.h"

class DSCaptureListener;
class DSVideoGraph;
class VideoCanvas;

class VideoThread : public base::SimpleThread {
 public:
  VideoThread(DSVideoGraph* graph, bool camera, bool desktop, int left, int top, int width, int height,
              int outputWidth, int outputHeight, int setting, int frameRate);
  ~VideoThread() override;

  void SetListener(DSCaptureListener* listener) { listener_ = listener; }
  // Stores the region and reads the screen's depth.
  void SetRegion(int left, int top, int width, int height);

  int OutputWidth() const { return outputWidth_; }
  int OutputHeight() const { return outputHeight_; }
  int Setting() const { return setting_; }
  int FrameRate() const { return frameRate_; }
  int BytesPerPixel() const { return bytesPerPixel_; }
  // Milliseconds between the starts of two frames.
  int Interval() const { return 1000 / frameRate_; }
  // Whether the next frame starts a key-frame period, by the process-wide key timing (for a run
  // whose elapsed time is `elapsed`).
  static bool NextKeyFlag(uint32_t* elapsed);

 protected:
  void Run() override;

 private:
  void ComputeSizes();
  void GrabDesktop(uint8_t* into);
  void ComposeCamera(uint8_t* frame);

  DSVideoGraph* graph_;
  DSCaptureListener* listener_ = nullptr;
  std::unique_ptr<VideoCanvas> canvas_;
  int outputWidth_;
  int outputHeight_;
  int cameraLeft_ = 0;
  int cameraTop_ = 0;
  int screenBits_ = 32;
  int bytesPerPixel_ = 4;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  bool cameraActive_;
  bool desktop_;
  int setting_;
  int frameRate_;
};

// The camera side of a recording: the capture devices by display name, and a graph that turns
// the chosen camera's pictures into 24-bit RGB at the requested size (when the camera lists it)
// and keeps the latest picture for the frame thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Platform/dshow/DShow.h"
#include "Platform/kernel/Sync.h"

// Display name -> friendly name, ordered by display name code unit by code unit.
typedef std::map<std::wstring, std::wstring> DeviceMap;

// Fills the map with the devices of the category; an empty category leaves it as it is.
void EnumDevices(REFCLSID category, DeviceMap* devices);
// The first pin of the filter with that direction (held by the caller), or E_FAIL.
HRESULT GetPin(IBaseFilter* filter, PIN_DIRECTION direction, IPin** pin);

class DSCaptureDevice {
 public:
  explicit DSCaptureDevice(std::wstring displayName) : displayName_(std::move(displayName)) {}
  virtual ~DSCaptureDevice() = default;
  const std::wstring& DisplayName() const { return displayName_; }

 private:
  std::wstring displayName_;
};

class DSVideoCaptureDevice : public DSCaptureDevice {
 public:
  DSVideoCaptureDevice(std::wstring displayName, int width, int height, int frameRate)
      : DSCaptureDevice(std::move(displayName)), requestedWidth_(width), requestedHeight_(height), frameRate_(frameRate) {}
  int RequestedWidth() const { return requestedWidth_; }
  int RequestedHeight() const { return requestedHeight_; }
  int FrameRate() const { return frameRate_; }
  int DeliveredWidth() const { return deliveredWidth_; }
  int DeliveredHeight() const { return deliveredHeight_; }
  void SetDelivered(int width, int height) {
    deliveredWidth_ = width;
    deliveredHeight_ = height;
  }

 private:
  int deliveredWidth_ = 0;
  int deliveredHeight_ = 0;
  int requestedWidth_;
  int requestedHeight_;
  int frameRate_;
};

// Keeps the latest picture of the streaming thread; lives exactly as long as its graph, so it
// does not count references.
class DSGrabberCallback : public ISampleGrabberCB {
 public:
  DSGrabberCallback();
  virtual ~DSGrabberCallback();
  DSGrabberCallback(const DSGrabberCallback&) = delete;
  DSGrabberCallback& operator=(const DSGrabberCallback&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT SampleCB(double, IMediaSample*) override { return S_OK; }
  // The buffer grows to the largest picture and never shrinks.
  HRESULT BufferCB(double time, BYTE* data, LONG length) override;

  // Copies the whole buffer under the lock; false while no picture came.
  bool CopyFrame(std::vector<uint8_t>* frame);
  size_t BufferSize();

 private:
  CRITICAL_SECTION lock_;
  BYTE* buffer_ = nullptr;
  size_t size_ = 0;
};

class DSGraph {
 public:
  DSGraph();
  virtual ~DSGraph();
  DSGraph(const DSGraph&) = delete;
  DSGraph& operator=(const DSGraph&) = delete;

  bool Built() const { return built_; }
  IMediaControl* MediaControl() const { return mediaControl_; }
  IMediaEvent* MediaEvent() const { return mediaEvent_; }
  IGraphBuilder* GraphBuilder() const { return graph_; }
  DSGrabberCallback& Grabber() { return callback_; }

 protected:
  IBaseFilter* source_ = nullptr;
  ISampleGrabber* grabber_ = nullptr;
  IBaseFilter* grabberFilter_ = nullptr;
  IGraphBuilder* graph_ = nullptr;
  ICaptureGraphBuilder2* builder_ = nullptr;
  IMediaControl* mediaControl_ = nullptr;
  IMediaEvent* mediaEvent_ = nullptr;
  DSGrabberCallback callback_;
  bool built_ = false;
};

class DSVideoGraph : public DSGraph {
 public:
  DSVideoGraph() = default;
  ~DSVideoGraph() override;

  // 0 when built (or when there is no camera to build for), -1 on failure.
  int Create(DSVideoCaptureDevice* device);
  DSVideoCaptureDevice* Device() const { return device_; }

 private:
  int SetCaptureSize(int width, int height);
  int Connect();

  DSVideoCaptureDevice* device_ = nullptr;
  IVideoWindow* videoWindow_ = nullptr;
};

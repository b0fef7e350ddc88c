// Inside the dshow area: the source filter of a camera and the sample grabber, as the graph
// joins them.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "Platform/dshow/ComBase.h"
#include "Platform/media/CameraSources.h"

namespace Platform {

// A pin whose references are its filter's.
class PinBase : public IPin {
 public:
  PinBase(IBaseFilter* owner, PIN_DIRECTION direction) : owner_(owner), direction_(direction) {}
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }
  HRESULT QueryDirection(PIN_DIRECTION* direction) override {
    if (!direction) return E_POINTER;
    *direction = direction_;
    return S_OK;
  }
  IBaseFilter* Owner() const { return owner_; }
  PIN_DIRECTION Direction() const { return direction_; }

 protected:
  ~PinBase() = default;

 private:
  IBaseFilter* owner_;
  PIN_DIRECTION direction_;
};

HRESULT EnumeratePins(std::vector<IPin*> pins, IEnumPins** out);

class CameraFilter;

class CameraPin : public PinBase, public IAMStreamConfig {
 public:
  explicit CameraPin(CameraFilter* owner);
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return PinBase::AddRef(); }
  ULONG Release() override { return PinBase::Release(); }
  HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT SetFormat(AM_MEDIA_TYPE* type) override;
  HRESULT GetFormat(AM_MEDIA_TYPE** type) override;
  HRESULT GetNumberOfCapabilities(int* count, int* size) override;
  HRESULT GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* caps) override;

 private:
  CameraFilter* filter_;
};

class CameraFilter : public ComBase<IBaseFilter> {
 public:
  explicit CameraFilter(std::shared_ptr<CameraSource> camera);
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT EnumPins(IEnumPins** pins) override;
  CameraPin& Pin() { return pin_; }
  const std::vector<CameraFormat>& Formats() const { return formats_; }
  CameraFormat Current();
  bool Choose(int width, int height);
  void SetConnected(bool connected);
  bool Connected();
  std::unique_ptr<CameraStream> Open() { return camera_->Open(Current()); }

 private:
  std::shared_ptr<CameraSource> camera_;
  std::vector<CameraFormat> formats_;
  CameraPin pin_;
  std::mutex lock_;
  size_t current_ = 0;
  bool connected_ = false;
};

class GrabberFilter;

class GrabberPin : public PinBase {
 public:
  GrabberPin(GrabberFilter* owner, PIN_DIRECTION direction);
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) override;
  GrabberFilter& Grabber() const { return *grabber_; }

 private:
  GrabberFilter* grabber_;
};

class GrabberFilter : public ComBase<IBaseFilter, ISampleGrabber> {
 public:
  GrabberFilter();
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT EnumPins(IEnumPins** pins) override;
  HRESULT SetOneShot(BOOL oneShot) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
  HRESULT GetConnectedMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT SetBufferSamples(BOOL) override { return S_OK; }
  HRESULT SetCallback(ISampleGrabberCB* callback, LONG mode) override;

  bool Accepts(const GUID& major, const GUID& sub);
  void SetConnected(const CameraFormat& format);
  bool Connected();
  // On the streaming thread: a 24-bit bottom-up picture for the callback.
  void Deliver(double time, BYTE* data, LONG length);
  GrabberPin& Input() { return input_; }
  GrabberPin& Output() { return output_; }

 private:
  ~GrabberFilter() override;

  GrabberPin input_;
  GrabberPin output_;
  std::mutex lock_;
  GUID major_{};
  GUID sub_{};
  bool connected_ = false;
  CameraFormat format_;
  ISampleGrabberCB* callback_ = nullptr;
  LONG mode_ = 0;
  bool oneShot_ = false;
  bool delivered_ = false;
};

}  // namespace Platform

#include "Platform/dshow/CameraFilter.h"

#include <cstring>

#include "Platform/dshow/GraphObjects.h"

namespace Platform {
namespace {

class PinList : public ComObject<IEnumPins> {
 public:
  explicit PinList(std::vector<IPin*> pins) : ComObject(IID_IUnknown), pins_(std::move(pins)) {
    for (IPin* pin : pins_) pin->AddRef();
  }
  HRESULT Next(ULONG count, IPin** pins, ULONG* fetched) override {
    if (!pins) return E_POINTER;
    ULONG given = 0;
    for (; given < count && next_ < pins_.size(); ++given) {
      pins[given] = pins_[next_++];
      pins[given]->AddRef();
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }

 private:
  ~PinList() override {
    for (IPin* pin : pins_) pin->Release();
  }
  std::vector<IPin*> pins_;
  size_t next_ = 0;
};

// 100-nanosecond units per frame.
REFERENCE_TIME FrameTime(int rate) { return rate > 0 ? 10000000 / rate : 0; }

const VIDEOINFOHEADER* VideoInfoOf(const AM_MEDIA_TYPE* type) {
  if (!type || !IsEqualIID(type->formattype, FORMAT_VideoInfo) || type->cbFormat < sizeof(VIDEOINFOHEADER) ||
      !type->pbFormat) {
    return nullptr;
  }
  return reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
}

}  // namespace

int DibPitch(int width) { return ((width * 24 + 31) / 32) * 4; }

void FillVideoType(AM_MEDIA_TYPE& type, const CameraFormat& format) {
  type = AM_MEDIA_TYPE{};
  type.majortype = MEDIATYPE_Video;
  type.subtype = MEDIASUBTYPE_RGB24;
  type.bFixedSizeSamples = TRUE;
  type.lSampleSize = static_cast<ULONG>(DibPitch(format.width) * format.height);
  type.formattype = FORMAT_VideoInfo;
  type.cbFormat = sizeof(VIDEOINFOHEADER);
  type.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(sizeof(VIDEOINFOHEADER)));
  VIDEOINFOHEADER info{};
  info.AvgTimePerFrame = FrameTime(format.rate);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = format.width;
  info.bmiHeader.biHeight = format.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = type.lSampleSize;
  memcpy(type.pbFormat, &info, sizeof info);
}

HRESULT EnumeratePins(std::vector<IPin*> pins, IEnumPins** out) {
  if (!out) return E_POINTER;
  *out = new PinList(std::move(pins));
  return S_OK;
}

CameraPin::CameraPin(CameraFilter* owner) : PinBase(owner, PINDIR_OUTPUT), filter_(owner) {}

HRESULT CameraPin::QueryInterface(REFIID iid, void** out) {
  return ComLookup(iid, out, {{&IID_IUnknown, static_cast<IPin*>(this)}, {&IID_IAMStreamConfig, static_cast<IAMStreamConfig*>(this)}});
}

HRESULT CameraPin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  if (!filter_->Connected()) return VFW_E_NOT_CONNECTED;
  FillVideoType(*type, filter_->Current());
  return S_OK;
}

HRESULT CameraPin::SetFormat(AM_MEDIA_TYPE* type) {
  const VIDEOINFOHEADER* info = VideoInfoOf(type);
  if (!info || !IsEqualIID(type->majortype, MEDIATYPE_Video)) return VFW_E_TYPE_NOT_ACCEPTED;
  if (filter_->Connected()) return VFW_E_ALREADY_CONNECTED;
  return filter_->Choose(info->bmiHeader.biWidth, info->bmiHeader.biHeight) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CameraPin::GetFormat(AM_MEDIA_TYPE** type) {
  if (!type) return E_POINTER;
  *type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  if (!*type) return E_OUTOFMEMORY;
  FillVideoType(**type, filter_->Current());
  return S_OK;
}

HRESULT CameraPin::GetNumberOfCapabilities(int* count, int* size) {
  if (!count || !size) return E_POINTER;
  *count = static_cast<int>(filter_->Formats().size());
  *size = sizeof(VIDEO_STREAM_CONFIG_CAPS);
  return S_OK;
}

HRESULT CameraPin::GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* caps) {
  if (!type || !caps) return E_POINTER;
  const auto& formats = filter_->Formats();
  if (index < 0 || static_cast<size_t>(index) >= formats.size()) return S_FALSE;
  const CameraFormat& format = formats[static_cast<size_t>(index)];
  *type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  if (!*type) return E_OUTOFMEMORY;
  FillVideoType(**type, format);
  VIDEO_STREAM_CONFIG_CAPS record{};
  record.guid = FORMAT_VideoInfo;
  record.InputSize = record.MinOutputSize = record.MaxOutputSize = {format.width, format.height};
  record.MinCroppingSize = record.MaxCroppingSize = {format.width, format.height};
  record.MinFrameInterval = record.MaxFrameInterval = FrameTime(format.rate);
  memcpy(caps, &record, sizeof record);
  return S_OK;
}

CameraFilter::CameraFilter(std::shared_ptr<CameraSource> camera)
    : camera_(std::move(camera)), formats_(camera_->Formats()), pin_(this) {}

HRESULT CameraFilter::QueryInterface(REFIID iid, void** out) { return ComLookup(iid, out, {{&IID_IBaseFilter, this}}); }

HRESULT CameraFilter::EnumPins(IEnumPins** pins) { return EnumeratePins({static_cast<IPin*>(&pin_)}, pins); }

CameraFormat CameraFilter::Current() {
  std::lock_guard<std::mutex> guard(lock_);
  return formats_.empty() ? CameraFormat{} : formats_[current_];
}

bool CameraFilter::Choose(int width, int height) {
  std::lock_guard<std::mutex> guard(lock_);
  for (size_t i = 0; i < formats_.size(); ++i) {
    if (formats_[i].width == width && formats_[i].height == height) {
      current_ = i;
      return true;
    }
  }
  return false;
}

void CameraFilter::SetConnected(bool connected) {
  std::lock_guard<std::mutex> guard(lock_);
  connected_ = connected;
}

bool CameraFilter::Connected() {
  std::lock_guard<std::mutex> guard(lock_);
  return connected_;
}

IBaseFilter* NewCameraFilter(std::shared_ptr<CameraSource> camera) { return new CameraFilter(std::move(camera)); }

GrabberPin::GrabberPin(GrabberFilter* owner, PIN_DIRECTION direction)
    : PinBase(static_cast<IBaseFilter*>(owner), direction), grabber_(owner) {}

HRESULT GrabberPin::QueryInterface(REFIID iid, void** out) { return ComLookup(iid, out, {{&IID_IUnknown, this}}); }

HRESULT GrabberPin::ConnectionMediaType(AM_MEDIA_TYPE* type) { return grabber_->GetConnectedMediaType(type); }

GrabberFilter::GrabberFilter() : input_(this, PINDIR_INPUT), output_(this, PINDIR_OUTPUT) {}

GrabberFilter::~GrabberFilter() {
  if (callback_) callback_->Release();
}

HRESULT GrabberFilter::QueryInterface(REFIID iid, void** out) {
  return ComLookup(iid, out, {{&IID_IBaseFilter, static_cast<IBaseFilter*>(this)}, {&IID_ISampleGrabber, static_cast<ISampleGrabber*>(this)}});
}

HRESULT GrabberFilter::EnumPins(IEnumPins** pins) {
  return EnumeratePins({static_cast<IPin*>(&input_), static_cast<IPin*>(&output_)}, pins);
}

HRESULT GrabberFilter::SetOneShot(BOOL oneShot) {
  std::lock_guard<std::mutex> guard(lock_);
  oneShot_ = oneShot != FALSE;
  return S_OK;
}

HRESULT GrabberFilter::SetMediaType(const AM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  major_ = type->majortype;
  sub_ = type->subtype;
  return S_OK;
}

HRESULT GrabberFilter::GetConnectedMediaType(AM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  if (!connected_) return VFW_E_NOT_CONNECTED;
  FillVideoType(*type, format_);
  return S_OK;
}

HRESULT GrabberFilter::SetCallback(ISampleGrabberCB* callback, LONG mode) {
  if (mode != 0 && mode != 1) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  if (callback) callback->AddRef();
  if (callback_) callback_->Release();
  callback_ = callback;
  mode_ = mode;
  return S_OK;
}

bool GrabberFilter::Accepts(const GUID& major, const GUID& sub) {
  static const GUID none{};
  std::lock_guard<std::mutex> guard(lock_);
  return (IsEqualIID(major_, none) || IsEqualIID(major_, major)) && (IsEqualIID(sub_, none) || IsEqualIID(sub_, sub));
}

void GrabberFilter::SetConnected(const CameraFormat& format) {
  std::lock_guard<std::mutex> guard(lock_);
  connected_ = true;
  format_ = format;
  delivered_ = false;
}

bool GrabberFilter::Connected() {
  std::lock_guard<std::mutex> guard(lock_);
  return connected_;
}

void GrabberFilter::Deliver(double time, BYTE* data, LONG length) {
  ISampleGrabberCB* callback = nullptr;
  LONG mode = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!callback_ || (oneShot_ && delivered_)) return;
    delivered_ = true;
    callback = callback_;
    callback->AddRef();
    mode = mode_;
  }
  if (mode == 1) callback->BufferCB(time, data, length);
  if (mode == 0) callback->SampleCB(time, nullptr);
  callback->Release();
}

IUnknown* NewSampleGrabber() { return static_cast<IBaseFilter*>(new GrabberFilter); }

}  // namespace Platform

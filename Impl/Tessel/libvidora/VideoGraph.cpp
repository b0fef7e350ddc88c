#include "Tessel/libvidora/VideoGraph.h"

#include <cstdlib>
#include <cstring>

namespace {

template <class T>
void ReleaseHeld(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// The size a video-info media type describes; false for another format.
bool VideoSizeOf(const AM_MEDIA_TYPE& type, int* width, int* height) {
  if (!IsEqualIID(type.formattype, FORMAT_VideoInfo) || type.cbFormat < sizeof(VIDEOINFOHEADER) || !type.pbFormat) {
    return false;
  }
  const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
  *width = info->bmiHeader.biWidth;
  *height = info->bmiHeader.biHeight;
  return true;
}

}  // namespace

void EnumDevices(REFCLSID category, DeviceMap* devices) {
  ICreateDevEnum* enumerator = nullptr;
  if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                              reinterpret_cast<void**>(&enumerator)))) {
    return;
  }
  IEnumMoniker* monikers = nullptr;
  if (enumerator->CreateClassEnumerator(category, &monikers, 0) == S_OK && monikers) {
    devices->clear();
    IMoniker* moniker = nullptr;
    while (monikers->Next(1, &moniker, nullptr) == S_OK) {
      IPropertyBag* bag = nullptr;
      if (SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag)))) {
        VARIANT friendly;
        VariantInit(&friendly);
        LPOLESTR display = nullptr;
        if (SUCCEEDED(bag->Read(L"FriendlyName", &friendly, nullptr)) && friendly.vt == VT_BSTR &&
            SUCCEEDED(moniker->GetDisplayName(nullptr, nullptr, &display))) {
          (*devices)[display] = friendly.bstrVal;
        }
        CoTaskMemFree(display);
        VariantClear(&friendly);
        bag->Release();
      }
      moniker->Release();
    }
    monikers->Release();
  }
  enumerator->Release();
}

HRESULT GetPin(IBaseFilter* filter, PIN_DIRECTION direction, IPin** pin) {
  *pin = nullptr;
  IEnumPins* pins = nullptr;
  if (!filter || FAILED(filter->EnumPins(&pins))) return E_FAIL;
  IPin* next = nullptr;
  while (pins->Next(1, &next, nullptr) == S_OK) {
    PIN_DIRECTION found;
    if (SUCCEEDED(next->QueryDirection(&found)) && found == direction) {
      *pin = next;
      break;
    }
    next->Release();
  }
  pins->Release();
  return *pin ? S_OK : E_FAIL;
}

DSGrabberCallback::DSGrabberCallback() { InitializeCriticalSectionAndSpinCount(&lock_, 2000); }

DSGrabberCallback::~DSGrabberCallback() {
  free(buffer_);
  DeleteCriticalSection(&lock_);
}

HRESULT DSGrabberCallback::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_ISampleGrabberCB) || IsEqualIID(iid, IID_IUnknown)) {
    *object = static_cast<ISampleGrabberCB*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT DSGrabberCallback::BufferCB(double, BYTE* data, LONG length) {
  if (!data) return E_POINTER;
  if (length < 0) return E_INVALIDARG;
  const size_t wanted = static_cast<size_t>(length);
  EnterCriticalSection(&lock_);
  if (buffer_ && size_ < wanted) {
    free(buffer_);
    buffer_ = nullptr;
  }
  if (!buffer_) {
    buffer_ = static_cast<BYTE*>(malloc(wanted ? wanted : 1));
    size_ = buffer_ ? wanted : 0;
  }
  if (buffer_) memcpy(buffer_, data, wanted);
  const bool stored = buffer_ != nullptr;
  LeaveCriticalSection(&lock_);
  return stored ? S_OK : E_OUTOFMEMORY;
}

bool DSGrabberCallback::CopyFrame(std::vector<uint8_t>* frame) {
  EnterCriticalSection(&lock_);
  const bool any = buffer_ && size_ > 0;
  if (any) frame->assign(buffer_, buffer_ + size_);
  LeaveCriticalSection(&lock_);
  return any;
}

size_t DSGrabberCallback::BufferSize() {
  EnterCriticalSection(&lock_);
  const size_t size = size_;
  LeaveCriticalSection(&lock_);
  return size;
}

DSGraph::DSGraph() {
  const bool made =
      SUCCEEDED(CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                 reinterpret_cast<void**>(&grabberFilter_))) &&
      SUCCEEDED(grabberFilter_->QueryInterface(IID_ISampleGrabber, reinterpret_cast<void**>(&grabber_))) &&
      SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                 reinterpret_cast<void**>(&graph_))) &&
      SUCCEEDED(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                                 reinterpret_cast<void**>(&builder_)));
  if (made) builder_->SetFiltergraph(graph_);
}

DSGraph::~DSGraph() {
  ReleaseHeld(source_);
  ReleaseHeld(grabber_);
  ReleaseHeld(grabberFilter_);
  ReleaseHeld(graph_);
  ReleaseHeld(builder_);
  ReleaseHeld(mediaControl_);
  ReleaseHeld(mediaEvent_);
}

DSVideoGraph::~DSVideoGraph() { ReleaseHeld(videoWindow_); }

int DSVideoGraph::Create(DSVideoCaptureDevice* device) {
  device_ = device;
  if (!device || device->DisplayName().empty()) return 0;
  IBindCtx* context = nullptr;
  IMoniker* moniker = nullptr;
  ULONG eaten = 0;
  if (SUCCEEDED(CreateBindCtx(0, &context)) &&
      SUCCEEDED(MkParseDisplayName(context, device->DisplayName().c_str(), &eaten, &moniker))) {
    moniker->BindToObject(context, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&source_));
  }
  ReleaseHeld(moniker);
  ReleaseHeld(context);
  SetCaptureSize(device->RequestedWidth(), device->RequestedHeight());
  if (Connect() != 0) return -1;
  graph_->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&mediaControl_));
  graph_->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&mediaEvent_));
  if (!mediaControl_ || !mediaEvent_) return 0;
  built_ = true;
  return 0;
}

// Steps that fail the build: source and grabber into the graph, connected, rendered, set up.
int DSVideoGraph::Connect() {
  if (!graph_ || !grabber_ || FAILED(graph_->AddFilter(source_, L"Source")) ||
      FAILED(graph_->AddFilter(grabberFilter_, L"Grabber"))) {
    return -1;
  }
  AM_MEDIA_TYPE wanted{};
  wanted.majortype = MEDIATYPE_Video;
  wanted.subtype = MEDIASUBTYPE_RGB24;
  if (FAILED(grabber_->SetMediaType(&wanted))) return -1;
  IPin* output = nullptr;
  IPin* input = nullptr;
  IPin* grabbed = nullptr;
  HRESULT result = GetPin(source_, PINDIR_OUTPUT, &output);
  if (SUCCEEDED(result)) result = GetPin(grabberFilter_, PINDIR_INPUT, &input);
  if (SUCCEEDED(result)) result = graph_->Connect(output, input);
  AM_MEDIA_TYPE connected{};
  if (SUCCEEDED(result)) result = grabber_->GetConnectedMediaType(&connected);
  int width = 0;
  int height = 0;
  if (SUCCEEDED(result) && VideoSizeOf(connected, &width, &height)) device_->SetDelivered(width, height);
  FreeMediaType(connected);
  if (SUCCEEDED(result)) result = GetPin(grabberFilter_, PINDIR_OUTPUT, &grabbed);
  if (SUCCEEDED(result)) result = graph_->Render(grabbed);
  if (SUCCEEDED(result)) result = grabber_->SetBufferSamples(FALSE);
  if (SUCCEEDED(result)) {
    grabber_->SetOneShot(FALSE);
    result = grabber_->SetCallback(&callback_, 1);
  }
  if (SUCCEEDED(result)) result = graph_->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&videoWindow_));
  if (SUCCEEDED(result)) result = videoWindow_->put_AutoShow(OAFALSE);
  ReleaseHeld(output);
  ReleaseHeld(input);
  ReleaseHeld(grabbed);
  return SUCCEEDED(result) ? 0 : -1;
}

int DSVideoGraph::SetCaptureSize(int width, int height) {
  IAMStreamConfig* config = nullptr;
  if (!builder_ || FAILED(builder_->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, source_,
                                                  IID_IAMStreamConfig, reinterpret_cast<void**>(&config)))) {
    return -1;
  }
  int count = 0;
  int size = 0;
  if (FAILED(config->GetNumberOfCapabilities(&count, &size))) {
    config->Release();
    return -1;
  }
  if (size == sizeof(VIDEO_STREAM_CONFIG_CAPS)) {
    for (int i = 0; i < count; ++i) {
      VIDEO_STREAM_CONFIG_CAPS caps;
      AM_MEDIA_TYPE* type = nullptr;
      if (FAILED(config->GetStreamCaps(i, &type, reinterpret_cast<BYTE*>(&caps))) || !type) continue;
      int w = 0;
      int h = 0;
      const bool match = IsEqualIID(type->majortype, MEDIATYPE_Video) && VideoSizeOf(*type, &w, &h) &&
                         w == width && h == height;
      if (match) config->SetFormat(type);
      DeleteMediaType(type);
      if (match) break;
    }
  }
  config->Release();
  return 0;
}

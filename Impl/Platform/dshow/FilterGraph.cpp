#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <thread>

#include "Platform/dshow/CameraFilter.h"
#include "Platform/dshow/GraphObjects.h"
#include "Platform/kernel/Clock.h"

namespace Platform {
namespace {

class FilterGraph : public ComBase<IGraphBuilder, IMediaControl, IMediaEvent, IVideoWindow> {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    // The window of a rendered picture; its renderer draws nowhere while it is not shown.
    const IID& window = Rendered() ? IID_IVideoWindow : IID_IGraphBuilder;
    return ComLookup(iid, out, {{&IID_IGraphBuilder, static_cast<IGraphBuilder*>(this)},
                                {&IID_IMediaControl, static_cast<IMediaControl*>(this)},
                                {&IID_IMediaEvent, static_cast<IMediaEvent*>(this)},
                                {&window, static_cast<IVideoWindow*>(this)}});
  }

  HRESULT AddFilter(IBaseFilter* filter, LPCWSTR) override {
    if (!filter) return E_POINTER;
    std::lock_guard<std::mutex> guard(lock_);
    if (std::find(filters_.begin(), filters_.end(), filter) != filters_.end()) return S_OK;
    filter->AddRef();
    filters_.push_back(filter);
    return S_OK;
  }

  HRESULT Connect(IPin* output, IPin* input) override {
    auto* from = dynamic_cast<CameraPin*>(output);
    auto* to = dynamic_cast<GrabberPin*>(input);
    if (!output || !input) return E_POINTER;
    if (!from || !to || to->Direction() != PINDIR_INPUT) return VFW_E_TYPE_NOT_ACCEPTED;
    std::lock_guard<std::mutex> guard(lock_);
    if (!Holds(from->Owner()) || !Holds(to->Owner())) return VFW_E_NOT_IN_GRAPH;
    auto* camera = static_cast<CameraFilter*>(from->Owner());
    if (camera->Connected() || to->Grabber().Connected()) return VFW_E_ALREADY_CONNECTED;
    if (camera->Formats().empty() || !to->Grabber().Accepts(MEDIATYPE_Video, MEDIASUBTYPE_RGB24)) {
      return VFW_E_TYPE_NOT_ACCEPTED;
    }
    camera->SetConnected(true);
    to->Grabber().SetConnected(camera->Current());
    source_ = camera;
    grabber_ = &to->Grabber();
    return S_OK;
  }

  HRESULT Render(IPin* output) override {
    auto* pin = dynamic_cast<GrabberPin*>(output);
    if (!output) return E_POINTER;
    std::lock_guard<std::mutex> guard(lock_);
    if (!pin || pin->Direction() != PINDIR_OUTPUT || &pin->Grabber() != grabber_) return VFW_E_NOT_CONNECTED;
    rendered_ = true;
    return S_OK;
  }

  HRESULT Abort() override { return S_OK; }

  HRESULT Run() override {
    std::lock_guard<std::mutex> guard(lock_);
    if (!rendered_) return VFW_E_NOT_CONNECTED;
    if (running_) return S_OK;
    stream_ = source_->Open();
    if (!stream_) return E_FAIL;
    running_ = true;
    streaming_ = std::thread(&FilterGraph::Stream, this, source_->Current(), GetClock().NowMs());
    return S_OK;
  }

  HRESULT Stop() override {
    std::unique_lock<std::mutex> lock(lock_);
    if (!running_) return S_OK;
    stream_->Stop();
    std::thread streaming = std::move(streaming_);
    lock.unlock();
    streaming.join();
    lock.lock();
    stream_.reset();
    running_ = false;
    stopped_.notify_all();
    return S_OK;
  }

  HRESULT WaitForCompletion(LONG timeoutMs, LONG* code) override {
    if (!code) return E_POINTER;
    std::unique_lock<std::mutex> lock(lock_);
    const DWORD wait = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    if (!TimedWait(stopped_, lock, wait, [&] { return !running_; })) return E_ABORT;
    *code = EC_COMPLETE;
    return S_OK;
  }

  HRESULT put_AutoShow(LONG) override { return S_OK; }

 private:
  ~FilterGraph() override {
    Stop();
    for (IBaseFilter* filter : filters_) filter->Release();
  }

  bool Holds(IBaseFilter* filter) const { return std::find(filters_.begin(), filters_.end(), filter) != filters_.end(); }

  bool Rendered() {
    std::lock_guard<std::mutex> guard(lock_);
    return rendered_;
  }

  // The graph's streaming thread: each picture, its rows padded as a bitmap's, to the grabber.
  void Stream(CameraFormat format, uint64_t startMs) {
    std::vector<uint8_t> picture;
    const int pitch = DibPitch(format.width);
    const size_t tight = static_cast<size_t>(format.width) * 3;
    std::vector<BYTE> sample(static_cast<size_t>(pitch) * format.height);
    while (stream_->Read(picture)) {
      if (picture.size() < tight * format.height) continue;
      for (int y = 0; y < format.height; ++y) memcpy(sample.data() + y * pitch, picture.data() + y * tight, tight);
      const double time = static_cast<double>(GetClock().NowMs() - startMs) / 1000.0;
      grabber_->Deliver(time, sample.data(), static_cast<LONG>(sample.size()));
    }
  }

  std::mutex lock_;
  std::condition_variable stopped_;
  std::vector<IBaseFilter*> filters_;
  CameraFilter* source_ = nullptr;
  GrabberFilter* grabber_ = nullptr;
  bool rendered_ = false;
  bool running_ = false;
  std::unique_ptr<CameraStream> stream_;
  std::thread streaming_;
};

class CaptureGraphBuilder : public ComObject<ICaptureGraphBuilder2> {
 public:
  CaptureGraphBuilder() : ComObject(IID_ICaptureGraphBuilder2) {}

  HRESULT SetFiltergraph(IGraphBuilder* graph) override {
    if (!graph) return E_POINTER;
    if (graph_) return E_UNEXPECTED;
    graph->AddRef();
    graph_ = graph;
    return S_OK;
  }

  // The capture pin of a camera filter answers for its stream configuration.
  HRESULT FindInterface(const GUID* category, const GUID* type, IBaseFilter* filter, REFIID iid,
                        void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    auto* camera = dynamic_cast<CameraFilter*>(filter);
    if (!camera) return E_NOINTERFACE;
    if ((category && !IsEqualIID(*category, PIN_CATEGORY_CAPTURE)) || (type && !IsEqualIID(*type, MEDIATYPE_Video))) {
      return E_NOINTERFACE;
    }
    return camera->Pin().QueryInterface(iid, object);
  }

 private:
  ~CaptureGraphBuilder() override {
    if (graph_) graph_->Release();
  }
  IGraphBuilder* graph_ = nullptr;
};

// The graph's classes are created by CoCreateInstance from the process's class registry.
const bool registered = [] {
  RegisterControlClass(CLSID_SystemDeviceEnum, NewDeviceEnumerator);
  RegisterControlClass(CLSID_SampleGrabber, NewSampleGrabber);
  RegisterControlClass(CLSID_FilterGraph, NewFilterGraph);
  RegisterControlClass(CLSID_CaptureGraphBuilder2, NewCaptureGraphBuilder);
  return true;
}();

}  // namespace

IUnknown* NewFilterGraph() { return static_cast<IGraphBuilder*>(new FilterGraph); }
IUnknown* NewCaptureGraphBuilder() { return static_cast<ICaptureGraphBuilder2*>(new CaptureGraphBuilder); }

}  // namespace Platform

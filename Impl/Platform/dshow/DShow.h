// The capture-graph subset the recording library builds a camera graph with: the video-input
// device category (display and friendly names), binding a device by display name, a source
// filter whose capture pin lists its formats as 128-byte stream capabilities and takes one with
// SetFormat, a sample grabber that converts to 24-bit RGB and calls back on the graph's streaming
// thread, rendering without a window, and run, stop, wait and abort. The devices are the cameras
// of the platform's camera registry (CameraSources.h).
#pragma once

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/WinTypes.h"
#include "Platform/ole/Ole.h"
#include "Platform/ole/OleControls.h"

#ifndef E_OUTOFMEMORY
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
#endif
#ifndef E_UNEXPECTED
#define E_UNEXPECTED static_cast<HRESULT>(0x8000FFFFu)
#endif
#ifndef E_ABORT
#define E_ABORT static_cast<HRESULT>(0x80004004u)
#endif
#define VFW_E_NOT_CONNECTED static_cast<HRESULT>(0x80040209u)
#define VFW_E_ALREADY_CONNECTED static_cast<HRESULT>(0x80040204u)
#define VFW_E_TYPE_NOT_ACCEPTED static_cast<HRESULT>(0x8004022Au)
#define VFW_E_NOT_IN_GRAPH static_cast<HRESULT>(0x8004025Fu)
#define VFW_E_WRONG_STATE static_cast<HRESULT>(0x80040227u)
#define MK_E_NOOBJECT static_cast<HRESULT>(0x800401E5u)
#define MK_E_SYNTAX static_cast<HRESULT>(0x800401E4u)

#define OAFALSE 0
#define OATRUE (-1)
#define EC_COMPLETE 0x01

typedef wchar_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef LONGLONG REFERENCE_TIME;
typedef LONG OAFilterState;

enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

extern const CLSID CLSID_SystemDeviceEnum;
extern const CLSID CLSID_VideoInputDeviceCategory;
extern const CLSID CLSID_SampleGrabber;
extern const CLSID CLSID_FilterGraph;
extern const CLSID CLSID_CaptureGraphBuilder2;
extern const GUID MEDIATYPE_Video;
extern const GUID MEDIASUBTYPE_RGB24;
extern const GUID FORMAT_VideoInfo;
extern const GUID PIN_CATEGORY_CAPTURE;
extern const IID IID_ICreateDevEnum;
extern const IID IID_IPropertyBag;
extern const IID IID_IBaseFilter;
extern const IID IID_ISampleGrabber;
extern const IID IID_ISampleGrabberCB;
extern const IID IID_IGraphBuilder;
extern const IID IID_ICaptureGraphBuilder2;
extern const IID IID_IMediaControl;
extern const IID IID_IMediaEvent;
extern const IID IID_IVideoWindow;
extern const IID IID_IAMStreamConfig;

struct AM_MEDIA_TYPE {
  GUID majortype;
  GUID subtype;
  BOOL bFixedSizeSamples;
  BOOL bTemporalCompression;
  ULONG lSampleSize;
  GUID formattype;
  IUnknown* pUnk;
  ULONG cbFormat;
  BYTE* pbFormat;  // CoTaskMemAlloc'd
};

struct VIDEOINFOHEADER {
  RECT rcSource;
  RECT rcTarget;
  DWORD dwBitRate;
  DWORD dwBitErrorRate;
  REFERENCE_TIME AvgTimePerFrame;
  BITMAPINFOHEADER bmiHeader;
};
static_assert(sizeof(VIDEOINFOHEADER) == 88, "VIDEOINFOHEADER is 88 bytes");

struct VIDEO_STREAM_CONFIG_CAPS {
  GUID guid;
  ULONG VideoStandard;
  SIZE InputSize;
  SIZE MinCroppingSize;
  SIZE MaxCroppingSize;
  int CropGranularityX;
  int CropGranularityY;
  int CropAlignX;
  int CropAlignY;
  SIZE MinOutputSize;
  SIZE MaxOutputSize;
  int OutputGranularityX;
  int OutputGranularityY;
  int StretchTapsX;
  int StretchTapsY;
  int ShrinkTapsX;
  int ShrinkTapsY;
  LONGLONG MinFrameInterval;
  LONGLONG MaxFrameInterval;
  LONG MinBitsPerSecond;
  LONG MaxBitsPerSecond;
};
static_assert(sizeof(VIDEO_STREAM_CONFIG_CAPS) == 128, "a video configuration record is 128 bytes");

// Frees what a media type owns (its format block), and with Delete the type itself.
void FreeMediaType(AM_MEDIA_TYPE& type);
void DeleteMediaType(AM_MEDIA_TYPE* type);

class IBindCtx : public IUnknown {};

class IPropertyBag : public IUnknown {
 public:
  // "FriendlyName" as VT_BSTR.
  virtual HRESULT Read(LPCOLESTR name, VARIANT* value, IUnknown* errorLog) = 0;
};

class IMoniker : public IUnknown {
 public:
  virtual HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID iid, void** object) = 0;
  virtual HRESULT BindToStorage(IBindCtx* context, IMoniker* left, REFIID iid, void** object) = 0;
  // The name, CoTaskMemAlloc'd.
  virtual HRESULT GetDisplayName(IBindCtx* context, IMoniker* left, LPOLESTR* name) = 0;
};

class IEnumMoniker : public IUnknown {
 public:
  virtual HRESULT Next(ULONG count, IMoniker** monikers, ULONG* fetched) = 0;
};

class ICreateDevEnum : public IUnknown {
 public:
  // S_FALSE and no enumerator when the category has no device.
  virtual HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker** enumerator, DWORD flags) = 0;
};

HRESULT CreateBindCtx(DWORD reserved, IBindCtx** context);
HRESULT MkParseDisplayName(IBindCtx* context, LPCOLESTR name, ULONG* eaten, IMoniker** moniker);

class IPin : public IUnknown {
 public:
  virtual HRESULT QueryDirection(PIN_DIRECTION* direction) = 0;
  virtual HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) = 0;
};

class IEnumPins : public IUnknown {
 public:
  virtual HRESULT Next(ULONG count, IPin** pins, ULONG* fetched) = 0;
};

class IBaseFilter : public IUnknown {
 public:
  virtual HRESULT EnumPins(IEnumPins** pins) = 0;
};

class IMediaSample;

class ISampleGrabberCB : public IUnknown {
 public:
  virtual HRESULT SampleCB(double time, IMediaSample* sample) = 0;
  virtual HRESULT BufferCB(double time, BYTE* data, LONG length) = 0;
};

class ISampleGrabber : public IUnknown {
 public:
  virtual HRESULT SetOneShot(BOOL oneShot) = 0;
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT GetConnectedMediaType(AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT SetBufferSamples(BOOL buffer) = 0;
  // Mode 0 calls SampleCB, mode 1 BufferCB, on the streaming thread.
  virtual HRESULT SetCallback(ISampleGrabberCB* callback, LONG mode) = 0;
};

class IGraphBuilder : public IUnknown {
 public:
  virtual HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) = 0;
  virtual HRESULT Connect(IPin* output, IPin* input) = 0;
  // Completes the graph after an output pin with a renderer.
  virtual HRESULT Render(IPin* output) = 0;
  virtual HRESULT Abort() = 0;
};

class ICaptureGraphBuilder2 : public IUnknown {
 public:
  virtual HRESULT SetFiltergraph(IGraphBuilder* graph) = 0;
  virtual HRESULT FindInterface(const GUID* category, const GUID* type, IBaseFilter* filter, REFIID iid,
                                void** object) = 0;
};

class IAMStreamConfig : public IUnknown {
 public:
  virtual HRESULT SetFormat(AM_MEDIA_TYPE* type) = 0;
  virtual HRESULT GetFormat(AM_MEDIA_TYPE** type) = 0;
  virtual HRESULT GetNumberOfCapabilities(int* count, int* size) = 0;
  virtual HRESULT GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* caps) = 0;
};

class IMediaControl : public IUnknown {
 public:
  virtual HRESULT Run() = 0;
  virtual HRESULT Stop() = 0;
};

class IMediaEvent : public IUnknown {
 public:
  // Returns at once for a graph that does not run; a running live graph never completes.
  virtual HRESULT WaitForCompletion(LONG timeoutMs, LONG* code) = 0;
};

class IVideoWindow : public IUnknown {
 public:
  virtual HRESULT put_AutoShow(LONG autoShow) = 0;
};

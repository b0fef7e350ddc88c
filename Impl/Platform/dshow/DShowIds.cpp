#include "Platform/dshow/DShow.h"

namespace {

// Identifiers of our own: nothing outside this process reads them.
constexpr GUID Id(DWORD n) { return {0x5d3c0000u + n, 0x7a41, 0x4c2e, {0xb1, 0x90, 0x3e, 0x27, 0x6f, 0x08, 0xd4, 0x5c}}; }

}  // namespace

const CLSID CLSID_SystemDeviceEnum = Id(1);
const CLSID CLSID_VideoInputDeviceCategory = Id(2);
const CLSID CLSID_SampleGrabber = Id(3);
const CLSID CLSID_FilterGraph = Id(4);
const CLSID CLSID_CaptureGraphBuilder2 = Id(5);
const GUID MEDIATYPE_Video = Id(16);
const GUID MEDIASUBTYPE_RGB24 = Id(17);
const GUID FORMAT_VideoInfo = Id(18);
const GUID PIN_CATEGORY_CAPTURE = Id(19);
const IID IID_ICreateDevEnum = Id(32);
const IID IID_IPropertyBag = Id(33);
const IID IID_IBaseFilter = Id(34);
const IID IID_ISampleGrabber = Id(35);
const IID IID_ISampleGrabberCB = Id(36);
const IID IID_IGraphBuilder = Id(37);
const IID IID_ICaptureGraphBuilder2 = Id(38);
const IID IID_IMediaControl = Id(39);
const IID IID_IMediaEvent = Id(40);
const IID IID_IVideoWindow = Id(41);
const IID IID_IAMStreamConfig = Id(42);

void FreeMediaType(AM_MEDIA_TYPE& type) {
  CoTaskMemFree(type.pbFormat);
  type.pbFormat = nullptr;
  type.cbFormat = 0;
  if (type.pUnk) type.pUnk->Release();
  type.pUnk = nullptr;
}

void DeleteMediaType(AM_MEDIA_TYPE* type) {
  if (!type) return;
  FreeMediaType(*type);
  CoTaskMemFree(type);
}

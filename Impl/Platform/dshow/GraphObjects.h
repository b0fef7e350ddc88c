// Inside the dshow area: the objects the class registry and the monikers make.
#pragma once

#include <memory>

#include "Platform/dshow/DShow.h"
#include "Platform/media/CameraSources.h"

namespace Platform {

// The source filter of a camera (one reference).
IBaseFilter* NewCameraFilter(std::shared_ptr<CameraSource> camera);
IUnknown* NewSampleGrabber();
IUnknown* NewFilterGraph();
IUnknown* NewCaptureGraphBuilder();
IUnknown* NewDeviceEnumerator();

// A 24-bit bottom-up picture of the format, as a video-info media type.
void FillVideoType(AM_MEDIA_TYPE& type, const CameraFormat& format);
// Bytes of one row of such a picture (rows are padded to four bytes).
int DibPitch(int width);

}  // namespace Platform

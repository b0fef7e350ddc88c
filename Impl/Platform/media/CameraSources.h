// What stands behind the cameras: the machine's video devices, or none. Only when asked for
// (TESSEL_CAMERA=generated: tests, the demo, the gallery) a generated camera stands in, which
// delivers real pictures (a bar moving over a gradient, the frame number written into the first
// pixels) paced by the platform clock; TESSEL_CAMERA=none gives no camera at all. A program (a
// test) can install cameras of its own: their names, formats and rates.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

struct CameraFormat {
  int width = 0;
  int height = 0;
  int rate = 0;  // frames per second
};

class CameraStream {
 public:
  virtual ~CameraStream() = default;
  // Blocks until the next picture is due and writes it (24-bit, rows bottom-up, width x height x 3
  // bytes) into frame; false once stopped.
  virtual bool Read(std::vector<uint8_t>& frame) = 0;
  // Ends a Read in progress and every later one.
  virtual void Stop() = 0;
};

class CameraSource {
 public:
  virtual ~CameraSource() = default;
  virtual std::wstring Name() const = 0;
  // What the camera delivers; the first is its preferred format.
  virtual std::vector<CameraFormat> Formats() const = 0;
  // Opens a stream in one of Formats() (with a rate at most the format's); null when it fails.
  virtual std::unique_ptr<CameraStream> Open(const CameraFormat& format) = 0;
};

// A camera of ours. Its pictures carry their frame number from 0, see ReadGeneratedFrameNumber.
std::shared_ptr<CameraSource> MakeGeneratedCamera(const std::wstring& name, std::vector<CameraFormat> formats);
// Writes a generated camera's picture number `index` into frame (width x height x 3 bytes).
void DrawGeneratedFrame(uint32_t index, int width, int height, uint8_t* frame);
// The number a generated picture carries, read back even after lossy coding; -1 when the picture
// is too small to carry one.
int64_t ReadGeneratedFrameNumber(const uint8_t* frame, int width, int height);

// The machine's capture devices (Video4Linux2) that deliver pictures we convert.
std::vector<std::shared_ptr<CameraSource>> VideoDeviceCameras();
// The cameras in the order they are listed.
std::vector<std::shared_ptr<CameraSource>> CameraSources();
// The camera of that name; the first camera for an empty or unknown name; null when there is none.
std::shared_ptr<CameraSource> CameraSourceNamed(const std::wstring& name);
// Installs cameras in place of the machine's; an empty list restores them.
void SetCameraSources(std::vector<std::shared_ptr<CameraSource>> sources);

// The format of `formats` that comes nearest the asked size (the same size when there is one), at
// the asked rate when the format reaches it, else at the format's.
CameraFormat NearestFormat(const std::vector<CameraFormat>& formats, const CameraFormat& asked);

}  // namespace Platform

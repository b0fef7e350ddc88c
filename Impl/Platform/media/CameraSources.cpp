#include <cstdlib>
#include <mutex>
#include <string>

#include "Platform/kernel/Folders.h"
#include "Platform/media/CameraSources.h"

namespace Platform {
namespace {

std::mutex g_lock;
std::vector<std::shared_ptr<CameraSource>> g_installed;

// The sizes and rates the client asks of a camera, so each is met exactly.
std::vector<CameraFormat> GeneratedFormats() {
  return {{640, 480, 30}, {128, 96, 30}, {160, 120, 30}, {176, 144, 30}, {320, 240, 30},
          {352, 288, 30}, {960, 540, 30}, {1600, 1200, 15}, {2592, 1944, 10}};
}

// The machine's cameras are looked for once; a program that offers none says so.
std::vector<std::shared_ptr<CameraSource>> MachineCameras() {
  static const std::vector<std::shared_ptr<CameraSource>> cameras = VideoDeviceCameras();
  return cameras;
}

std::vector<std::shared_ptr<CameraSource>> GeneratedCameras() {
  static const std::vector<std::shared_ptr<CameraSource>> cameras = {
      MakeGeneratedCamera(L"Tessel Camera", GeneratedFormats())};
  return cameras;
}

int64_t AreaDistance(const CameraFormat& a, const CameraFormat& b) {
  return std::llabs(static_cast<int64_t>(a.width) * a.height - static_cast<int64_t>(b.width) * b.height);
}

}  // namespace

std::vector<std::shared_ptr<CameraSource>> CameraSources() {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_installed.empty()) return g_installed;
  }
  const std::string choice = GetEnv("TESSEL_CAMERA");
  if (choice == "none") return {};
  if (choice == "generated") return GeneratedCameras();
  return MachineCameras();
}

std::shared_ptr<CameraSource> CameraSourceNamed(const std::wstring& name) {
  const std::vector<std::shared_ptr<CameraSource>> sources = CameraSources();
  if (sources.empty()) return nullptr;
  if (name.empty()) return sources.front();
  for (const auto& source : sources) {
    if (source->Name() == name) return source;
  }
  // A configured camera that is gone: the one there is, as with the sound devices.
  return sources.front();
}

void SetCameraSources(std::vector<std::shared_ptr<CameraSource>> sources) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_installed = std::move(sources);
}

CameraFormat NearestFormat(const std::vector<CameraFormat>& formats, const CameraFormat& asked) {
  if (formats.empty()) return CameraFormat{};
  const CameraFormat* best = &formats.front();
  for (const CameraFormat& f : formats) {
    if (AreaDistance(f, asked) < AreaDistance(*best, asked)) best = &f;
  }
  CameraFormat chosen = *best;
  if (asked.rate > 0 && asked.rate < chosen.rate) chosen.rate = asked.rate;
  return chosen;
}

}  // namespace Platform

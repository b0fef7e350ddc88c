#include "Tessel/libvidora/VideoThread.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/Paint.h"
#include "Tessel/libvidora/CaptureListener.h"
#include "Tessel/libvidora/VideoCanvas.h"
#include "Tessel/libvidora/VideoGraph.h"

namespace {

// Key timing shared by every recording of the process and every run, read and written by the
// frame threads only (atomic, as two recordings may run at once).
std::atomic<uint64_t> lastTick{0};
std::atomic<uint32_t> lastKeyElapsed{0};

const uint32_t kKeyPeriodMs = 5000;

int StoredScreenBits(int bits) {
  if (bits == 8) return 8;
  if (bits == 15 || bits == 16) return 15;
  if (bits == 24) return 24;
  return 32;
}

// Packs rows of `stride` bytes into rows of `pitch` bytes (pitch <= stride), in place.
void PackRows(uint8_t* bits, int rows, size_t stride, size_t pitch) {
  if (stride == pitch) return;
  for (int r = 1; r < rows; ++r) memmove(bits + r * pitch, bits + r * stride, pitch);
}

}  // namespace

VideoThread::VideoThread(DSVideoGraph* graph, bool camera, bool desktop, int left, int top, int width, int height,
                         int outputWidth, int outputHeight, int setting, int frameRate)
    : graph_(graph),
      outputWidth_(outputWidth),
      outputHeight_(outputHeight),
      cameraActive_(camera && graph && graph->Built()),
      desktop_(desktop),
      setting_(setting),
      // A rate below 1 would divide by zero in the interval.
      frameRate_(std::max(frameRate, 1)) {
  SetRegion(left, top, width, height);
  ComputeSizes();
}

VideoThread::~VideoThread() = default;

void VideoThread::SetRegion(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  HDC screen = GetDC(nullptr);
  screenBits_ = StoredScreenBits(GetDeviceCaps(screen, BITSPIXEL));
  if (screen) ReleaseDC(nullptr, screen);
  bytesPerPixel_ = (screenBits_ + 7) / 8;
}

void VideoThread::ComputeSizes() {
  sourceWidth_ = 0;
  sourceHeight_ = 0;
  if (desktop_) {
    sourceWidth_ = width_;
    sourceHeight_ = height_;
  } else if (graph_ && graph_->Device()) {
    sourceWidth_ = graph_->Device()->DeliveredWidth();
    sourceHeight_ = graph_->Device()->DeliveredHeight();
  }
  if (outputWidth_ == 0) outputWidth_ = sourceWidth_;
  if (outputHeight_ == 0) outputHeight_ = sourceHeight_;
  if (outputHeight_ % 2) ++outputHeight_;
}

bool VideoThread::NextKeyFlag(uint32_t* elapsed) {
  const uint64_t now = GetTickCount();
  const uint64_t last = lastTick.exchange(now);
  // A count below the last one has wrapped: the elapsed time starts again.
  if (last != 0) *elapsed = now >= last ? *elapsed + static_cast<uint32_t>(now - last) : 0;
  const uint32_t sinceKey = *elapsed - lastKeyElapsed.load();
  const bool key = sinceKey >= kKeyPeriodMs || *elapsed == 0;
  if (key) lastKeyElapsed = *elapsed;
  return key;
}

void VideoThread::Run() {
  ComputeSizes();
  if (!canvas_ && cameraActive_) canvas_ = std::make_unique<VideoCanvas>(outputWidth_, outputHeight_, screenBits_);
  const size_t length = static_cast<size_t>(bytesPerPixel_) * outputWidth_ * outputHeight_;
  // Room for a grab's padded rows too, however the output compares with the source.
  const size_t stride = ((static_cast<size_t>(outputWidth_) * screenBits_ + 31) / 32) * 4;
  std::vector<uint8_t> frame(std::max({static_cast<size_t>(sourceWidth_) * sourceHeight_ * 10, length,
                                       stride * outputHeight_}));
  cameraActive_ = cameraActive_ && graph_->Built();
  uint32_t elapsed = 0;
  while (!IsStopping()) {
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(Interval());
    const bool key = NextKeyFlag(&elapsed);
    if (cameraActive_) {
      ComposeCamera(frame.data());
    } else if (desktop_) {
      GrabDesktop(frame.data());
    }
    if (listener_) listener_->OnFrame(frame.data(), static_cast<int32_t>(length), key);
    const auto ahead = static_cast<int32_t>(deadline - GetTickCount());
    if (ahead > 0) Sleep(static_cast<DWORD>(ahead));
  }
}

void VideoThread::GrabDesktop(uint8_t* into) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, outputWidth_, outputHeight_);
  HGDIOBJ previous = bitmap ? SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap)) : nullptr;
  if (previous) {
    StretchBlt(memory, 0, 0, outputWidth_, outputHeight_, screen, left_, top_, width_, height_, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = outputWidth_;
    info.bmiHeader.biHeight = outputHeight_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(screenBits_ == 15 ? 16 : screenBits_);
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(bytesPerPixel_ * outputWidth_ * outputHeight_);
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(outputHeight_), into, &info, DIB_RGB_COLORS);
    // DIB rows are padded to four bytes; the frame's rows are not.
    const size_t stride = ((static_cast<size_t>(outputWidth_) * info.bmiHeader.biBitCount + 31) / 32) * 4;
    PackRows(into, outputHeight_, stride, static_cast<size_t>(outputWidth_) * bytesPerPixel_);
  }
  if (screen) ReleaseDC(nullptr, screen);
  DeleteDC(memory);
  if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
}

// The desktop scaled to the output with the camera picture at its top-left corner, unscaled; the
// frame stays as it is while the camera has given no picture yet.
void VideoThread::ComposeCamera(uint8_t* frame) {
  std::vector<uint8_t> picture;
  if (!canvas_ || !canvas_->Valid() || !graph_->Grabber().CopyFrame(&picture)) return;
  const int pitch = outputWidth_ * bytesPerPixel_;
  if (desktop_) {
    GrabDesktop(frame);
    canvas_->PasteFrame(frame, screenBits_, pitch, outputWidth_, outputHeight_, 0, 0, outputWidth_, outputHeight_);
  }
  const int width = graph_->Device()->DeliveredWidth();
  const int height = graph_->Device()->DeliveredHeight();
  const int cameraPitch = ((width * 24 + 31) / 32) * 4;
  if (static_cast<size_t>(cameraPitch) * height <= picture.size()) {
    canvas_->PasteFrame(picture.data(), 24, cameraPitch, width, height, cameraLeft_, cameraTop_, width, height);
  }
  canvas_->WriteTo(frame, pitch);
}

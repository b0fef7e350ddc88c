#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "Platform/kernel/Clock.h"
#include "Platform/media/CameraSources.h"

namespace Platform {
namespace {

// The frame number: 16 cells along the first rows in memory, light for a one bit, dark for zero,
// each large enough to survive lossy coding.
const int kNumberBits = 16;
const int kMinCell = 4;
const uint8_t kBitOne = 224;
const uint8_t kBitZero = 32;

int CellWidth(int width) { return width / kNumberBits; }
int CellHeight(int height) { return std::min(16, height / 4); }

void DrawNumber(uint32_t index, int width, int height, uint8_t* frame) {
  const int cw = CellWidth(width), ch = CellHeight(height);
  if (cw < kMinCell || ch < kMinCell) return;
  for (int bit = 0; bit < kNumberBits; ++bit) {
    const uint8_t level = (index >> bit) & 1 ? kBitOne : kBitZero;
    for (int y = 0; y < ch; ++y) {
      uint8_t* row = frame + (static_cast<size_t>(y) * width + bit * cw) * 3;
      std::fill(row, row + cw * 3, level);
    }
  }
}

class GeneratedStream : public CameraStream {
 public:
  explicit GeneratedStream(const CameraFormat& format) : format_(format), startMs_(GetClock().NowMs()) {}

  bool Read(std::vector<uint8_t>& frame) override {
    std::unique_lock<std::mutex> lock(lock_);
    // Picture n is due once n + 1 frame times have passed since the start.
    const uint64_t due = startMs_ + (index_ + 1) * 1000 / format_.rate;
    const uint64_t now = GetClock().NowMs();
    TimedWait(changed_, lock, static_cast<DWORD>(due > now ? due - now : 0),
              [&] { return stopped_ || GetClock().NowMs() >= due; });
    if (stopped_) return false;
    frame.resize(static_cast<size_t>(format_.width) * format_.height * 3);
    DrawGeneratedFrame(static_cast<uint32_t>(index_++), format_.width, format_.height, frame.data());
    return true;
  }

  void Stop() override {
    {
      std::lock_guard<std::mutex> guard(lock_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

 private:
  const CameraFormat format_;
  const uint64_t startMs_;
  std::mutex lock_;
  std::condition_variable changed_;
  uint64_t index_ = 0;
  bool stopped_ = false;
};

class GeneratedCamera : public CameraSource {
 public:
  GeneratedCamera(std::wstring name, std::vector<CameraFormat> formats)
      : name_(std::move(name)), formats_(std::move(formats)) {}

  std::wstring Name() const override { return name_; }
  std::vector<CameraFormat> Formats() const override { return formats_; }

  std::unique_ptr<CameraStream> Open(const CameraFormat& format) override {
    if (format.width <= 0 || format.height <= 0 || format.rate <= 0) return nullptr;
    return std::make_unique<GeneratedStream>(format);
  }

 private:
  const std::wstring name_;
  const std::vector<CameraFormat> formats_;
};

}  // namespace

void DrawGeneratedFrame(uint32_t index, int width, int height, uint8_t* frame) {
  const int barWidth = std::max(1, width / 10);
  const int barLeft = static_cast<int>((index * 8u) % static_cast<uint32_t>(width));
  for (int y = 0; y < height; ++y) {
    uint8_t* pixel = frame + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x, pixel += 3) {
      const bool bar = x >= barLeft && x < barLeft + barWidth;
      pixel[0] = bar ? 240 : static_cast<uint8_t>(x * 255 / width);
      pixel[1] = bar ? 240 : static_cast<uint8_t>(y * 255 / height);
      pixel[2] = bar ? 240 : 128;
    }
  }
  DrawNumber(index, width, height, frame);
}

int64_t ReadGeneratedFrameNumber(const uint8_t* frame, int width, int height) {
  const int cw = CellWidth(width), ch = CellHeight(height);
  if (cw < kMinCell || ch < kMinCell) return -1;
  int64_t number = 0;
  for (int bit = 0; bit < kNumberBits; ++bit) {
    // The middle of the cell: its edges blur into the neighbours.
    unsigned sum = 0, count = 0;
    for (int y = ch / 4; y < ch - ch / 4; ++y) {
      const uint8_t* row = frame + (static_cast<size_t>(y) * width + bit * cw) * 3;
      for (int x = cw / 4; x < cw - cw / 4; ++x, ++count) sum += row[x * 3] + row[x * 3 + 1] + row[x * 3 + 2];
    }
    if (sum / (count * 3) > (kBitOne + kBitZero) / 2) number |= int64_t{1} << bit;
  }
  return number;
}

std::shared_ptr<CameraSource> MakeGeneratedCamera(const std::wstring& name, std::vector<CameraFormat> formats) {
  return std::make_shared<GeneratedCamera>(name, std::move(formats));
}

}  // namespace Platform

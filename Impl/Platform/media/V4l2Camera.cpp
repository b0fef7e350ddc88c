// The machine's cameras through Video4Linux2: capture devices that deliver YUYV or planar 4:2:0
// pictures, streamed through mapped buffers and converted to the callers' 24-bit bottom-up rows.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

extern "C" {
#include <libswscale/swscale.h>
}

#include "Platform/kernel/CodePages.h"
#include "Platform/media/CameraSources.h"

namespace Platform {
namespace {

const int kMaxDevices = 64;
const int kBuffers = 4;
const int kPollMs = 100;
const int kDefaultRate = 30;

int Control(int fd, unsigned long request, void* argument) {
  int result;
  do {
    result = ioctl(fd, request, argument);
  } while (result == -1 && errno == EINTR);
  return result;
}

AVPixelFormat PixelFormatOf(uint32_t fourcc) {
  switch (fourcc) {
    case V4L2_PIX_FMT_YUYV: return AV_PIX_FMT_YUYV422;
    case V4L2_PIX_FMT_YUV420: return AV_PIX_FMT_YUV420P;
    default: return AV_PIX_FMT_NONE;
  }
}

// The highest rate the device gives at that size.
int RateOf(int fd, uint32_t fourcc, uint32_t width, uint32_t height) {
  v4l2_frmivalenum interval{};
  interval.pixel_format = fourcc;
  interval.width = width;
  interval.height = height;
  if (Control(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) != 0 || interval.type != V4L2_FRMIVAL_TYPE_DISCRETE ||
      interval.discrete.numerator == 0) {
    return kDefaultRate;
  }
  return static_cast<int>(interval.discrete.denominator / interval.discrete.numerator);
}

class V4l2Stream : public CameraStream {
 public:
  V4l2Stream(int fd, const CameraFormat& format, AVPixelFormat pixels) : fd_(fd), format_(format), pixels_(pixels) {}

  ~V4l2Stream() override {
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Control(fd_, VIDIOC_STREAMOFF, &type);
    for (int i = 0; i < mapped_; ++i) munmap(buffers_[i].start, buffers_[i].length);
    sws_freeContext(scaler_);
    close(fd_);
  }

  bool Start() {
    v4l2_requestbuffers request{};
    request.count = kBuffers;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (Control(fd_, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) return false;
    for (uint32_t i = 0; i < request.count && i < kBuffers; ++i) {
      v4l2_buffer buffer = Buffer(i);
      if (Control(fd_, VIDIOC_QUERYBUF, &buffer) != 0) return false;
      void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
      if (start == MAP_FAILED) return false;
      buffers_[mapped_++] = {start, buffer.length};
      if (Control(fd_, VIDIOC_QBUF, &buffer) != 0) return false;
    }
    scaler_ = sws_getContext(format_.width, format_.height, pixels_, format_.width, format_.height, AV_PIX_FMT_BGR24,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    return scaler_ && Control(fd_, VIDIOC_STREAMON, &type) == 0;
  }

  bool Read(std::vector<uint8_t>& frame) override {
    while (!stopped_.load()) {
      pollfd ready{fd_, POLLIN, 0};
      const int polled = poll(&ready, 1, kPollMs);
      if (polled < 0 && errno != EINTR) return false;
      if (polled <= 0) continue;
      v4l2_buffer buffer = Buffer(0);
      if (Control(fd_, VIDIOC_DQBUF, &buffer) != 0) {
        if (errno == EAGAIN) continue;
        return false;
      }
      Convert(static_cast<const uint8_t*>(buffers_[buffer.index].start), frame);
      Control(fd_, VIDIOC_QBUF, &buffer);
      return true;
    }
    return false;
  }

  void Stop() override { stopped_.store(true); }

 private:
  struct Mapped {
    void* start;
    size_t length;
  };

  static v4l2_buffer Buffer(uint32_t index) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = index;
    return buffer;
  }

  void Convert(const uint8_t* source, std::vector<uint8_t>& frame) {
    const int w = format_.width, h = format_.height;
    frame.resize(static_cast<size_t>(w) * h * 3);
    const uint8_t* planes[3] = {source, nullptr, nullptr};
    int strides[3] = {w * 2, 0, 0};
    if (pixels_ == AV_PIX_FMT_YUV420P) {
      planes[1] = source + w * h;
      planes[2] = planes[1] + (w / 2) * (h / 2);
      strides[0] = w;
      strides[1] = strides[2] = w / 2;
    }
    // Bottom-up rows: write from the last row backwards.
    uint8_t* top[1] = {frame.data() + static_cast<size_t>(h - 1) * w * 3};
    const int outStrides[1] = {-w * 3};
    sws_scale(scaler_, planes, strides, 0, h, top, outStrides);
  }

  const int fd_;
  const CameraFormat format_;
  const AVPixelFormat pixels_;
  Mapped buffers_[kBuffers] = {};
  int mapped_ = 0;
  SwsContext* scaler_ = nullptr;
  std::atomic<bool> stopped_{false};
};

class V4l2Camera : public CameraSource {
 public:
  V4l2Camera(std::string path, std::wstring name, uint32_t fourcc, std::vector<CameraFormat> formats)
      : path_(std::move(path)), name_(std::move(name)), fourcc_(fourcc), formats_(std::move(formats)) {}

  std::wstring Name() const override { return name_; }
  std::vector<CameraFormat> Formats() const override { return formats_; }

  std::unique_ptr<CameraStream> Open(const CameraFormat& format) override {
    const int fd = open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    f.fmt.pix.width = static_cast<uint32_t>(format.width);
    f.fmt.pix.height = static_cast<uint32_t>(format.height);
    f.fmt.pix.pixelformat = fourcc_;
    f.fmt.pix.field = V4L2_FIELD_NONE;
    v4l2_streamparm rate{};
    rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    rate.parm.capture.timeperframe = {1, static_cast<uint32_t>(format.rate)};
    // The driver may round the size: only the size asked is what the caller was told.
    if (Control(fd, VIDIOC_S_FMT, &f) != 0 || f.fmt.pix.width != static_cast<uint32_t>(format.width) ||
        f.fmt.pix.height != static_cast<uint32_t>(format.height)) {
      close(fd);
      return nullptr;
    }
    Control(fd, VIDIOC_S_PARM, &rate);
    auto stream = std::make_unique<V4l2Stream>(fd, format, PixelFormatOf(fourcc_));
    if (!stream->Start()) return nullptr;
    return stream;
  }

 private:
  const std::string path_;
  const std::wstring name_;
  const uint32_t fourcc_;
  const std::vector<CameraFormat> formats_;
};

// The first pixel format we convert, and its discrete sizes (largest rate each).
bool Describe(int fd, uint32_t& fourcc, std::vector<CameraFormat>& formats) {
  v4l2_fmtdesc description{};
  description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  for (; Control(fd, VIDIOC_ENUM_FMT, &description) == 0; ++description.index) {
    if (PixelFormatOf(description.pixelformat) == AV_PIX_FMT_NONE) continue;
    fourcc = description.pixelformat;
    v4l2_frmsizeenum size{};
    size.pixel_format = fourcc;
    for (; Control(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0 && size.type == V4L2_FRMSIZE_TYPE_DISCRETE; ++size.index) {
      formats.push_back({static_cast<int>(size.discrete.width), static_cast<int>(size.discrete.height),
                         RateOf(fd, fourcc, size.discrete.width, size.discrete.height)});
    }
    return !formats.empty();
  }
  return false;
}

std::shared_ptr<CameraSource> Probe(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  v4l2_capability caps{};
  uint32_t fourcc = 0;
  std::vector<CameraFormat> formats;
  const bool capture = Control(fd, VIDIOC_QUERYCAP, &caps) == 0 &&
                       ((caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities) &
                           V4L2_CAP_VIDEO_CAPTURE &&
                       Describe(fd, fourcc, formats);
  close(fd);
  if (!capture) return nullptr;
  const std::string card(reinterpret_cast<const char*>(caps.card), strnlen(reinterpret_cast<const char*>(caps.card), sizeof caps.card));
  return std::make_shared<V4l2Camera>(path, Utf8ToWide(card), fourcc, std::move(formats));
}

}  // namespace

std::vector<std::shared_ptr<CameraSource>> VideoDeviceCameras() {
  std::vector<std::shared_ptr<CameraSource>> found;
  for (int i = 0; i < kMaxDevices; ++i) {
    if (auto camera = Probe("/dev/video" + std::to_string(i))) found.push_back(camera);
  }
  return found;
}

}  // namespace Platform

#include "XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cairo.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "support/TestSupport.h"

extern char** environ;

namespace Desktop {
namespace {

const int kBoundMs = 30000;  // real time, only against hangs
const int kAnswerMs = 3000;  // a window answers its query at once, unless it is going

Display* X(void* display) { return static_cast<Display*>(display); }

std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// A window can go between the listing and the query: Xlib's own handler would end the test.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

template <class Pred>
bool Within(Pred pred, int boundMs = kBoundMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

uint32_t BigEndian(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

int Run(const std::vector<std::string>& args) {
  std::vector<char*> argv = Argv(args);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Shot::SameIn(const Shot& other, const Box& box) const {
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) {
      if (x < 0 || y < 0 || x >= width || y >= height || x >= other.width || y >= other.height) continue;
      if (At(x, y) != other.At(x, y)) return false;
    }
  }
  return true;
}

bool Shot::WritePng(const std::string& path) const {
  if (width <= 0 || height <= 0) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    std::memcpy(data + static_cast<size_t>(y) * stride, &pixels[static_cast<size_t>(y) * width], width * 4u);
  }
  cairo_surface_mark_dirty(surface);
  const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

Screen::Screen() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(&IgnoreError); }

Screen::~Screen() {
  if (display_) XCloseDisplay(X(display_));
}

std::vector<unsigned long> Screen::WindowsOf(pid_t pid) const {
  std::vector<unsigned long> windows;
  std::istringstream lines(pid > 0 ? TestEnv::Output({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)})
                                   : TestEnv::Output({"xdotool", "search", "--onlyvisible", "--name", "."}));
  for (unsigned long id; lines >> id;) windows.push_back(id);
  return windows;
}

// The display answers in a property of the window; the old answer goes first, so the one read
// is to this query.
bool Screen::Query(unsigned long window, const std::string& selector, Box* box) const {
  Display* x = X(display_);
  const Atom query = XInternAtom(x, "_TESSEL_QUERY", False), answer = XInternAtom(x, "_TESSEL_ANSWER", False);
  const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  XDeleteProperty(x, window, answer);
  XChangeProperty(x, window, query, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(selector.data()),
                  static_cast<int>(selector.size()));
  XSync(x, False);
  std::string reply;
  const bool answered = Within([&] {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(x, window, answer, 0, 65536, False, AnyPropertyType, &type, &format, &count, &left,
                           &bytes) != Success) {
      return true;  // the window is gone
    }
    if (bytes) reply.assign(reinterpret_cast<char*>(bytes), count);
    if (bytes) XFree(bytes);
    return type != None;
  }, kAnswerMs);
  const std::string head = selector + "=";
  if (!answered || reply.compare(0, head.size(), head) != 0 || reply.size() == head.size()) return false;
  std::istringstream fields(reply.substr(head.size()));
  fields >> box->x >> box->y >> box->width >> box->height;
  fields.get();
  std::getline(fields, box->text, '\0');
  return static_cast<bool>(fields.eof() || fields.good()) && box->width > 0;
}

bool Screen::Find(pid_t pid, const std::string& selector, Box* box, unsigned long* window) const {
  for (unsigned long w : WindowsOf(pid)) {
    if (!Query(w, selector, box)) continue;
    if (window) *window = w;
    return true;
  }
  return false;
}

bool Screen::AwaitShown(pid_t pid, const std::string& selector, Box* box, unsigned long* window) const {
  return Within([&] { return Find(pid, selector, box, window); });
}

bool Screen::AwaitGone(pid_t pid, const std::string& selector) const {
  Box box;
  return Within([&] { return !Find(pid, selector, &box); });
}

bool Screen::AwaitText(pid_t pid, const std::string& selector, const std::string& text) const {
  Box box;
  return Within([&] { return Find(pid, selector, &box) && box.text.find(text) != std::string::npos; });
}

bool Screen::ClickOn(pid_t pid, const std::string& selector, int count) const {
  Box box;
  unsigned long window = 0;
  if (!AwaitShown(pid, selector, &box, &window)) return false;
  Raise(window);
  Click(box, count);
  return true;
}

// As a desktop's window manager does for the window a person clicks: the test screen has none, and
// without it the keyboard stays with the window that last took it.
void Screen::Raise(unsigned long window) {
  Run({"xdotool", "windowraise", std::to_string(window), "windowfocus", std::to_string(window)});
}

std::string Screen::WindowName(unsigned long window) {
  std::string name = TestEnv::Output({"xdotool", "getwindowname", std::to_string(window)});
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

void Screen::Click(int x, int y, int count) {
  Run({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "--repeat",
       std::to_string(count), "--delay", "80", "1"});
}

void Screen::Drag(const Box& from, int dx, int dy) {
  const int x = from.CenterX(), y = from.CenterY();
  Run({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1", "sleep", "0.2",
       "mousemove", "--sync", std::to_string(x + dx / 2), std::to_string(y + dy / 2), "sleep", "0.1", "mousemove",
       "--sync", std::to_string(x + dx), std::to_string(y + dy), "sleep", "0.2", "mouseup", "1"});
}

void Screen::Type(const std::string& text) { Run({"xdotool", "type", "--delay", "40", text}); }

void Screen::Key(const std::string& name) { Run({"xdotool", "key", name}); }

// xwd's file: a header of big-endian 32-bit fields, the window's name, the colour map, then the
// rows of pixels in the header's byte order.
Shot Screen::Capture() {
  Shot shot;
  std::string file;
  // A window going while xwd reads the screen ends xwd: it reads again.
  for (int i = 0; i < 5 && file.size() < 100; ++i) file = TestEnv::Output({"xwd", "-root", "-silent"});
  if (file.size() < 100) return shot;
  const uint32_t headerSize = BigEndian(file, 0), byteOrder = BigEndian(file, 7 * 4);
  const uint32_t pixelBytes = BigEndian(file, 11 * 4) / 8;  // 3 or 4 for a depth of 24
  const uint32_t bytesPerLine = BigEndian(file, 12 * 4), colours = BigEndian(file, 19 * 4);
  const int width = static_cast<int>(BigEndian(file, 4 * 4)), height = static_cast<int>(BigEndian(file, 5 * 4));
  const size_t start = headerSize + static_cast<size_t>(colours) * 12;
  if (width <= 0 || (pixelBytes != 3 && pixelBytes != 4) || bytesPerLine < static_cast<uint32_t>(width) * pixelBytes ||
      start + static_cast<size_t>(bytesPerLine) * height > file.size()) {
    return shot;
  }
  shot.width = width;
  shot.height = height;
  shot.pixels.resize(static_cast<size_t>(width) * height);
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data()) + start;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = bytes + static_cast<size_t>(y) * bytesPerLine + static_cast<size_t>(x) * pixelBytes;
      uint32_t value = 0;
      for (uint32_t i = 0; i < pixelBytes; ++i) {
        value |= uint32_t{p[i]} << (8 * (byteOrder == 0 ? i : pixelBytes - 1 - i));
      }
      shot.pixels[static_cast<size_t>(y) * width + x] = value & 0xFFFFFF;
    }
  }
  return shot;
}

}  // namespace Desktop

// What the cast tests share: windows of the test thread painted with a known pattern, pictures
// read back from a window through WM_PRINTCLIENT, coded frames with their 8-byte prefix, a sink
// that keeps the frames a capture hands on, and fragments written by hand.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/gdi/Gdi.h"
#include "Platform/media/VideoCodec.h"
#include "Platform/user/User.h"
#include "Tessel/KivoCast2/CastPackets.h"
#include "Tessel/meeting/VideoSender.h"
#include "support/TestSupport.h"

namespace CastTest {

constexpr uint32_t kRed = 0xff0000, kBlue = 0x0000ff, kWhite = 0xffffff;

// A window whose left half is red and right half blue; every message it gets is counted.
inline LRESULT CALLBACK PatternProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    if (cairo_t* cr = Platform::PaintContext()) {
      RECT client{};
      GetClientRect(window, &client);
      cairo_set_source_rgb(cr, 1, 0, 0);
      cairo_rectangle(cr, 0, 0, client.right / 2, client.bottom);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0, 0, 1);
      cairo_rectangle(cr, client.right / 2, 0, client.right - client.right / 2, client.bottom);
      cairo_fill(cr);
    }
    return 0;
  }
  if (message == WM_USER + 7) return 77;  // what only the window's own procedure answers
  return DefWindowProcW(window, message, wParam, lParam);
}

inline HWND PatternWindow(int width, int height) {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &PatternProc;
    wc.lpszClassName = L"CastTestPattern";
    return RegisterClassExW(&wc) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExW(0, L"CastTestPattern", L"pattern", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                         nullptr, nullptr, nullptr);
}

// What the window shows, as 0xRRGGBB pixels row by row from the top: painted for WM_PRINTCLIENT
// into a context of ours, or (printClient false) as its WM_PAINT draws it into its own context.
inline std::vector<uint32_t> Pixels(HWND window, bool printClient) {
  RECT client{};
  GetClientRect(window, &client);
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  DeleteDC(screen);
  HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
  if (printClient) {
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), 0);
  } else {
    HDC own = GetDC(window);
    BitBlt(memory, 0, 0, client.right, client.bottom, own, 0, 0, SRCCOPY);
    ReleaseDC(window, own);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = -client.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(static_cast<size_t>(client.right) * client.bottom);
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(client.bottom), pixels.data(), &info, DIB_RGB_COLORS);
  SelectObject(memory, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(memory);
  for (uint32_t& p : pixels) p &= 0xffffff;
  return pixels;
}
inline std::vector<uint32_t> PrintClient(HWND window) { return Pixels(window, true); }

// Handles what reaches the test thread's windows (a grabber on another thread may need them to
// paint) until pred holds; false after 20 s of real time.
inline bool PumpUntil(const std::function<bool()>& pred) {
  return TestEnv::WaitFor([&] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return pred();
  });
}

// The pixel at (x, y) from the top of a decoded picture (u32 width, u32 height, bottom-up rows).
inline uint32_t DecodedPixel(const std::vector<unsigned char>& picture, int x, int y) {
  const int width = static_cast<int>(KivoCast::ReadLe(picture.data(), 4));
  const int height = static_cast<int>(KivoCast::ReadLe(picture.data() + 4, 4));
  const unsigned char* p = picture.data() + 8 + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
  return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

// Whether a lossy pixel is near a pure colour.
inline bool Near(uint32_t pixel, uint32_t rgb) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((pixel >> shift) & 0xff), b = static_cast<int>((rgb >> shift) & 0xff);
    if (a - b > 60 || b - a > 60) return false;
  }
  return true;
}

// A picture of one colour, 24-bit rows.
inline std::vector<unsigned char> Solid(int width, int height, uint32_t rgb) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) {
    pixels[i] = rgb & 0xff;
    pixels[i + 1] = (rgb >> 8) & 0xff;
    pixels[i + 2] = (rgb >> 16) & 0xff;
  }
  return pixels;
}

inline std::string Prefix(int bpp, int codec, int width, int height) {
  std::string p(8, '\0');
  const int values[] = {bpp, codec, width, height};
  for (int i = 0; i < 4; ++i) {
    p[2 * i] = static_cast<char>(values[i] & 0xff);
    p[2 * i + 1] = static_cast<char>((values[i] >> 8) & 0xff);
  }
  return p;
}

// Coded frames of solid pictures, each behind its prefix, as a caster sends them.
class FrameMaker {
 public:
  FrameMaker(int width, int height) : width_(width), height_(height) {
    encoder_.Open(CEncoder::kCodecH264, width, height, 10);
  }
  std::string Next(uint32_t rgb, int* keyFrame = nullptr) {
    std::vector<unsigned char> picture = Solid(width_, height_, rgb);
    std::vector<unsigned char> out(picture.size() + 4096);
    int length = static_cast<int>(out.size()), key = 0;
    encoder_.Encode(picture.data(), static_cast<int>(picture.size()), out.data(), length, key);
    if (keyFrame) *keyFrame = key;
    return Prefix(24, CEncoder::kCodecH264, width_, height_) +
           std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(length > 0 ? length : 0));
  }

 private:
  int width_, height_;
  CEncoder encoder_;
};

// The frames handed to a sender, with their key-frame flags.
class RecordingSender : public CVideoSender {
 public:
  void OnVideoFrame(const unsigned char* data, int length, int keyFrame) override {
    std::lock_guard<std::mutex> guard(lock_);
    frames_.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    keys_.push_back(keyFrame);
  }
  std::vector<std::string> Frames() {
    std::lock_guard<std::mutex> guard(lock_);
    return frames_;
  }
  size_t Count() { return Frames().size(); }

 private:
  std::mutex lock_;
  std::vector<std::string> frames_;
  std::vector<int> keys_;
};

inline std::string Fragment(const KivoCast::FragmentHeader& header, const std::string& payload) {
  std::string bytes(KivoCast::kFragmentHeader, '\0');
  KivoCast::WriteFragmentHeader(header, reinterpret_cast<unsigned char*>(&bytes[0]));
  return bytes + payload;
}

inline uint32_t Le(const std::string& bytes, size_t at, int width) {
  return KivoCast::ReadLe(reinterpret_cast<const unsigned char*>(bytes.data()) + at, width);
}

inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace CastTest

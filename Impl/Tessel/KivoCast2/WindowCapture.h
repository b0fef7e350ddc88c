// The window grabber: on its own thread, at a fixed rate kept by deadlines on the platform clock,
// it copies a window's client area (or a rectangle of the screen) scaled to 1280 x 720 at 24 bits
// and hands each picture to its sink.
#pragma once

#include <functional>
#include <vector>

#include "Common/Thread.h"
#include "Platform/kernel/WinTypes.h"

struct HWND__;
typedef HWND__* HWND;

class CWindowCapture : public Thread {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;
  typedef std::function<void(int width, int height, const unsigned char* data, int length)> FrameSink;

  explicit CWindowCapture(FrameSink sink);
  ~CWindowCapture() override;

  // Grabs `window` (null: the screen) from `rect` (client coordinates of the window, or of the
  // screen; null keeps the last one, all zero the client area) `rate` times a second, stopping a
  // running grab first. 1 when the thread started.
  int Start(HWND window, const RECT* rect, int rate);
  void Stop();

 protected:
  DWORD Run() override;

 private:
  // The picture of the rectangle, bottom-up rows, into buffer; false when nothing was grabbed.
  bool Grab(const RECT& source, std::vector<unsigned char>& buffer);

  const FrameSink sink_;
  HWND window_ = nullptr;
  RECT rect_{};
  int rate_ = 10;
};

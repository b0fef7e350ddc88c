#include "Tessel/KivoCast2/WindowCapture.h"

#include <cstring>

#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/Paint.h"
#include "Platform/user/WindowState.h"

namespace {

bool Empty(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

}  // namespace

CWindowCapture::CWindowCapture(FrameSink sink) : sink_(std::move(sink)) {}

CWindowCapture::~CWindowCapture() { Stop(); }

int CWindowCapture::Start(HWND window, const RECT* rect, int rate) {
  Stop();
  rate_ = rate > 0 ? rate : 10;
  window_ = window;
  if (rect) rect_ = *rect;
  if (Empty(rect_) && window_) GetClientRect(window_, &rect_);
  return Thread::Start();
}

void CWindowCapture::Stop() {
  if (!m_thread) return;
  InterlockedExchange(&m_running, 0);
  // The grab thread uses the window and the sink: it is waited for even when it is late.
  StopAndJoin(3000);
  window_ = nullptr;
}

DWORD CWindowCapture::Run() {
  const DWORD interval = static_cast<DWORD>(1000.0 / rate_);
  std::vector<unsigned char> buffer(static_cast<size_t>(kWidth) * kHeight * 4);
  RECT source = rect_;
  while (m_running) {
    const DWORD deadline = GetTickCount() + interval;
    if (Empty(source) && window_) GetClientRect(window_, &source);
    if (Grab(source, buffer) && sink_) sink_(kWidth, kHeight, buffer.data(), kWidth * kHeight * 3);
    const DWORD now = GetTickCount();
    // A grab that took longer than the interval is followed at once by the next.
    if (static_cast<LONG>(deadline - now) > 0) Sleep(deadline - now);
  }
  return 0;
}

bool CWindowCapture::Grab(const RECT& source, std::vector<unsigned char>& buffer) {
  const int width = source.right - source.left, height = source.bottom - source.top;
  if (width <= 0 || height <= 0) return false;
  HDC from = GetDC(window_);
  if (!from) return false;
  HDC memory = CreateCompatibleDC(from);
  HBITMAP bitmap = CreateCompatibleBitmap(from, kWidth, kHeight);
  HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
  bool grabbed = StretchBlt(memory, 0, 0, kWidth, kHeight, from, source.left, source.top, width, height, SRCCOPY);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  grabbed = grabbed && GetDIBits(memory, bitmap, 0, kHeight, buffer.data(), &info, DIB_RGB_COLORS) == kHeight;
  SelectObject(memory, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(memory);
  ReleaseDC(window_, from);
  return grabbed;
}

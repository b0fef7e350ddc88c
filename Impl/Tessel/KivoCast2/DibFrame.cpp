#include "Tessel/KivoCast2/DibFrame.h"

#include <algorithm>
#include <cstring>

#include "Common/BitmapFiles.h"
#include "Common/LogHelper.h"
#include "Platform/gdi/Drawing.h"
#include "Platform/user/SystemSettings.h"

namespace {

class Lock {
 public:
  explicit Lock(CRITICAL_SECTION& section) : section_(section) { EnterCriticalSection(&section_); }
  ~Lock() { LeaveCriticalSection(&section_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

size_t RowBytes(int width, int bpp) { return ((static_cast<size_t>(width) * bpp + 31) / 32) * 4; }

void Fill(HDC dc, LONG left, LONG top, LONG right, LONG bottom) {
  const RECT band{left, top, right, bottom};
  FillRect(dc, &band, GetSysColorBrush(COLOR_WINDOW));
}

}  // namespace

CDibFrame::CDibFrame() {
  InitializeCriticalSection(&lock_);
  ResetBmpInfo(320, 240, 24);
}

CDibFrame::~CDibFrame() { DeleteCriticalSection(&lock_); }

void CDibFrame::ResetBmpInfo(int width, int height, int bpp) {
  Lock guard(lock_);
  const BITMAPINFOHEADER& h = info_.bmiHeader;
  if (pixels_ && h.biWidth == width && h.biHeight == height && h.biBitCount == bpp) return;
  DebugPrintf(L"ResetBmpInfo: width:%d hight:%d bpp:%d\r\n", width, height, bpp);
  std::memset(&info_, 0, sizeof info_);
  FillBitmapInfo(width, height, bpp, &info_.bmiHeader);
  pixels_ = std::make_shared<std::vector<unsigned char>>(info_.bmiHeader.biSizeImage, 255);
}

bool CDibFrame::SetFrame(const unsigned char* pixels, int length, int x, int y, int width, int height, int bpp) {
  // The picture's header keeps 24 bits a pixel, as the decoder writes them.
  if (!pixels || length <= 0 || width <= 0 || height <= 0 || bpp != 24 || x < 0 || y < 0) return false;
  const size_t bytesPerPixel = static_cast<size_t>(bpp) / 8;
  const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
  // The rows a frame of this size needs, counted from the first one copied.
  const size_t first = (static_cast<size_t>(x) + static_cast<size_t>(y) * width) * bytesPerPixel;
  if (static_cast<size_t>(length) < first + rowBytes * height) return false;
  ResetBmpInfo(width, height, bpp);
  Lock guard(lock_);
  std::vector<unsigned char>& picture = *pixels_;
  std::fill(picture.begin(), picture.end(), 0);
  const size_t stride = RowBytes(width, bpp);
  for (int i = 0; i < height; ++i) {
    std::memcpy(picture.data() + i * stride, pixels + first + i * rowBytes, rowBytes);
  }
  return true;
}

void CDibFrame::DoPaint(HDC dc, const RECT& client) {
  Lock guard(lock_);
  const int w = info_.bmiHeader.biWidth, h = info_.bmiHeader.biHeight;
  const int W = client.right - client.left, H = client.bottom - client.top;
  if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return;
  int d = std::min(W, w);
  int dh = d * h / w;
  if (dh > H) {
    dh = H;
    d = w * H / h;
  }
  const LONG left = client.left + (W - d) / 2, top = client.top + (H - dh) / 2;
  Fill(dc, client.left, client.top, client.right, top);
  Fill(dc, client.left, top + dh, client.right, client.bottom);
  Fill(dc, client.left, top, left, top + dh);
  Fill(dc, left + d, top, client.right, top + dh);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, left, top, d, dh, 0, 0, w, h, pixels_->data(), &info_, DIB_RGB_COLORS, SRCCOPY);
}

int CDibFrame::Width() {
  Lock guard(lock_);
  return info_.bmiHeader.biWidth;
}

int CDibFrame::Height() {
  Lock guard(lock_);
  return info_.bmiHeader.biHeight;
}

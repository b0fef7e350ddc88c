#include "Tessel/ui/framework/NVUserCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Common/BitmapFiles.h"
#include "Common/LibResource.h"
#include "Common/LogHelper.h"
#include "Common/Paths.h"
#include "Platform/kernel/Clock.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Window.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/Tools.h"

namespace {

const wchar_t kTimerFunction[] = L"NV_UserCtrl::OnTimer()";
const int kShutterSound = 128;
const BYTE kSnapshotQuality = 80;
// Larger frames than this are no camera's or decoder's: refused before any size is computed.
const int kMaxFrameSide = 16384;

bool FrameDepth(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

int64_t RowBytes(int width, int bits) { return ((static_cast<int64_t>(width) * bits + 31) / 32) * 4; }

// The source placed in the client area: never enlarged, aspect kept, centred.
RECT Place(int sourceWidth, int sourceHeight, const RECT& client) {
  const int64_t W = client.right - client.left, H = client.bottom - client.top;
  int64_t w = std::min<int64_t>(sourceWidth, W);
  int64_t h = w * sourceHeight / sourceWidth;
  if (H < h) {
    h = std::min<int64_t>(sourceHeight, H);
    w = static_cast<int64_t>(sourceWidth) * h / sourceHeight;
  }
  const LONG left = static_cast<LONG>((W - w) / 2), top = static_cast<LONG>((H - h) / 2);
  return RECT{left, top, static_cast<LONG>(left + w), static_cast<LONG>(top + h)};
}

void FillAround(HDC dc, const RECT& client, const RECT& placed, COLORREF color) {
  HRGN all = CreateRectRgn(client.left, client.top, client.right, client.bottom);
  HRGN inner = CreateRectRgn(placed.left, placed.top, placed.right, placed.bottom);
  CombineRgn(all, all, inner, RGN_DIFF);
  HBRUSH brush = CreateSolidBrush(color);
  FillRgn(dc, all, brush);
  DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
  DeleteObject(reinterpret_cast<HGDIOBJ>(inner));
  DeleteObject(reinterpret_cast<HGDIOBJ>(all));
}

}  // namespace

NVUserCtrl::NVUserCtrl(int audioSourceId) : receiver_(audioSourceId) {}

NVUserCtrl::~NVUserCtrl() { receiver_.Stop(); }

BOOL NVUserCtrl::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD) {
  switch (message) {
    case WM_CREATE:
      ShowPlaceholder(0);
      SetTimer(window, kWatchTimer, 1000, nullptr);
      result = 0;
      return TRUE;
    case WM_DESTROY:
      receiver_.EnableAudio(false);
      audioEnabled_ = false;
      videoEnabled_ = false;
      lastVideoChange_ = GetTickCount();
      Repaint();
      KillTimer(window, kWatchTimer);
      result = 0;
      return TRUE;
    case WM_TIMER:
      if (wParam != kWatchTimer) return FALSE;
      OnWatchTimer();
      result = 0;
      return TRUE;
    case WM_LBUTTONDBLCLK:
      PostMessageW(GetParent(window), kDoubleClickMessage, 0, 0);
      return FALSE;
    default:
      return ProcessDoubleBufferMessage(window, message, wParam, lParam, result);
  }
}

void NVUserCtrl::EnableAudio(BOOL on) {
  receiver_.EnableAudio(on != FALSE);
  audioEnabled_ = on != FALSE;
}

void NVUserCtrl::EnableVideo(BOOL on) {
  videoEnabled_ = on != FALSE;
  lastVideoChange_ = GetTickCount();
  Repaint();
}

void NVUserCtrl::OnAudioData(const char* data, int length) {
  if (!audioEnabled_) return;
  if (!audioStarted_.exchange(true)) receiver_.EnableAudio(true);
  receiver_.OnAudioDataRecved(data, length);
}

void NVUserCtrl::OnVideoFrame(const void* bits, int length, int width, int height, int bitsPerPixel) {
  if (!videoEnabled_) return;
  if (!bits || length <= 0 || width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide ||
      !FrameDepth(bitsPerPixel)) {
    return;
  }
  lastVideoChange_ = GetTickCount();
  frameReceived_ = true;
  const size_t needed = static_cast<size_t>(RowBytes(width, bitsPerPixel) * height);
  {
    std::lock_guard<std::mutex> guard(frameLock_);
    if (frameSize_ < needed) {
      frame_.reset();
      frame_ = std::shared_ptr<BYTE[]>(new BYTE[needed]);
      frameSize_ = needed;
    }
    BITMAPINFOHEADER& header = header_.bmiHeader;
    if (header.biWidth != width || header.biHeight != height || header.biBitCount != bitsPerPixel) {
      header_ = BITMAPINFO{};
      FillBitmapInfo(width, height, bitsPerPixel, &header);
      // The rows are drawn in the depth they come in, not a rounded one.
      header.biBitCount = static_cast<WORD>(bitsPerPixel);
      header.biSizeImage = static_cast<DWORD>(needed);
    }
    memcpy(frame_.get(), bits, std::min(static_cast<size_t>(length), needed));
  }
  Repaint();
}

void NVUserCtrl::SetImage(const wchar_t* path) {
  if (!path) {
    ShowPlaceholder(userId_);
    return;
  }
  picture_.Load(path, CXIMAGE_FORMAT_UNKNOWN);
  Repaint();
}

void NVUserCtrl::ShowPlaceholder(int userId) {
  userId_ = userId;
  picture_.Destroy();
  {
    std::lock_guard<std::mutex> guard(frameLock_);
    frame_.reset();
    frameSize_ = 0;
  }
  CLibResource* resources = GetLibResource();
  const CLibResource::Data png =
      resources ? resources->LoadFileResource(userId ? L"CAMERA_L.PNG" : L"CAMERA_GRAY_L.PNG") : CLibResource::Data{};
  if (png) picture_.Decode(static_cast<const BYTE*>(png.bytes), png.size, CXIMAGE_FORMAT_PNG);
  Repaint();
}

std::wstring NVUserCtrl::SaveSnapshot(std::wstring& path) {
  path = GetUserDataFolder(Tessel::Instance()->GetUserId(), L"temp", L"Quarne") + CTools::CreateGuidString() + L".jpg";
  CxImage image;
  {
    std::lock_guard<std::mutex> guard(frameLock_);
    const BITMAPINFOHEADER& header = header_.bmiHeader;
    if (frameSize_ > 0) {
      image.CreateFromArray(frame_.get(), header.biWidth, header.biHeight, header.biBitCount,
                            static_cast<DWORD>(RowBytes(header.biWidth, header.biBitCount)), false);
    }
  }
  bool saved = false;
  if (image.IsValid()) {
    if (!image.IsGrayScale()) image.IncreaseBpp(24);
    image.SetJpegQuality(kSnapshotQuality);
    saved = image.Save(path.c_str(), CXIMAGE_FORMAT_JPG);
  }
  if (saved) CTools::PlaySoundEx(kShutterSound);
  return path;
}

size_t NVUserCtrl::FrameBufferSize() const {
  std::lock_guard<std::mutex> guard(frameLock_);
  return frameSize_;
}

bool NVUserCtrl::CopyFrame(std::vector<BYTE>& bits, BITMAPINFOHEADER& header) const {
  std::lock_guard<std::mutex> guard(frameLock_);
  if (frameSize_ == 0 || !frameReceived_) return false;
  header = header_.bmiHeader;
  const size_t size = static_cast<size_t>(RowBytes(header.biWidth, header.biBitCount) * std::abs(header.biHeight));
  bits.assign(frame_.get(), frame_.get() + std::min(size, frameSize_));
  return true;
}

void NVUserCtrl::OnWatchTimer() {
  if (videoEnabled_ && frameReceived_ && GetTickCount() - lastVideoChange_.load() > kVideoSilenceMs) {
    frameReceived_ = false;
    CLogHelper::Log(2, kTimerFunction, L"Video Packet Not received for 5 seconds!- USER:%d", userId_.load());
    Repaint();
  }
  if (audioEnabled_ && !receiver_.CheckAlive() && audioStarted_) {
    audioStarted_ = false;
    receiver_.EnableAudio(false);
    CLogHelper::Log(2, kTimerFunction, L"Audio Packet unaviliable for 3 seconds!- USER:%d", userId_.load());
  }
}

void NVUserCtrl::Repaint() {
  if (::IsWindow(m_hWnd)) InvalidateRect(m_hWnd, nullptr, FALSE);
}

void NVUserCtrl::DoPaint(HDC dc) {
  RECT client{};
  GetClientRect(m_hWnd, &client);
  RECT placed{};
  if (DrawFrame(dc, client, &placed)) {
    FillAround(dc, client, placed, RGB(0, 0, 0));
  } else if (DrawPicture(dc, client, &placed)) {
    FillAround(dc, client, placed, userId_.load() != 0 ? memberSurround_ : nobodySurround_);
  }
}

void NVUserCtrl::SetPictureSurround(COLORREF member, COLORREF nobody) {
  memberSurround_ = member;
  nobodySurround_ = nobody;
  Repaint();
}

bool NVUserCtrl::DrawFrame(HDC dc, const RECT& client, RECT* placed) {
  std::lock_guard<std::mutex> guard(frameLock_);
  if (frameSize_ == 0 || !frameReceived_) return false;
  const BITMAPINFOHEADER& header = header_.bmiHeader;
  *placed = Place(header.biWidth, header.biHeight, client);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, placed->left, placed->top, placed->right - placed->left, placed->bottom - placed->top, 0, 0,
                header.biWidth, header.biHeight, frame_.get(), &header_, DIB_RGB_COLORS, SRCCOPY);
  return true;
}

bool NVUserCtrl::DrawPicture(HDC dc, const RECT& client, RECT* placed) {
  if (!picture_.IsValid()) return false;
  *placed = Place(static_cast<int>(picture_.GetWidth()), static_cast<int>(picture_.GetHeight()), client);
  picture_.Stretch(dc, *placed, SRCCOPY);
  return true;
}

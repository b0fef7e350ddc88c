#include "Platform/media/MediaPlayer.h"

#include <algorithm>
#include <vector>

#include "Platform/gdi/Drawing.h"
#include "Platform/gdi/Gdi.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/Folders.h"
#include "Platform/media/WaveOutStream.h"
#include "Platform/user/User.h"

namespace Platform {
namespace {

const wchar_t kClass[] = L"Tessel.MediaPlayer";
const UINT kStateMessage = WM_APP + 0x3a1;
const UINT_PTR kFrameTimer = 1;
// Fast enough for 25 pictures a second; each tick decodes whatever time has passed.
const UINT kFrameMs = 40;

const wchar_t* PlayerClass(WNDPROC proc) {
  static const bool registered = [proc] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = proc;
    windowClass.lpszClassName = kClass;
    return RegisterClassW(&windowClass) != 0;
  }();
  return registered ? kClass : nullptr;
}

// The picture centred in `area` at the largest size that keeps its shape.
RECT Fit(const RECT& area, int width, int height) {
  const int areaWidth = area.right - area.left;
  const int areaHeight = area.bottom - area.top;
  int w = areaWidth;
  int h = static_cast<int>(static_cast<long long>(areaWidth) * height / width);
  if (h > areaHeight) {
    h = areaHeight;
    w = static_cast<int>(static_cast<long long>(areaHeight) * width / height);
  }
  const int x = area.left + (areaWidth - w) / 2;
  const int y = area.top + (areaHeight - h) / 2;
  return RECT{x, y, x + w, y + h};
}

}  // namespace

std::unique_ptr<MediaPlayer> MediaPlayer::Create(HWND parent) {
  const wchar_t* windowClass = PlayerClass(&MediaPlayer::WindowProc);
  if (!windowClass || !parent || GetEnv("TESSEL_MEDIAPLAYER") == "none") return nullptr;
  RECT client{};
  GetClientRect(parent, &client);
  const HWND window = CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                                      parent, nullptr, nullptr, nullptr);
  if (!window) return nullptr;
  std::unique_ptr<MediaPlayer> player(new MediaPlayer(window));
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(player.get()));
  return player;
}

MediaPlayer::MediaPlayer(HWND window) : window_(window) {}

MediaPlayer::~MediaPlayer() {
  if (!window_) return;
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

LRESULT CALLBACK MediaPlayer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* player = reinterpret_cast<MediaPlayer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!player) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_TIMER:
      if (wParam == kFrameTimer) player->Tick();
      return 0;
    case WM_PAINT:
      player->Paint();
      return 0;
    case WM_SIZE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case kStateMessage:
      if (player->events_) player->events_->PlayStateChange(static_cast<int>(wParam));
      return 0;
    case WM_NCDESTROY:
      // Gone with its parent: the player object stays, without a window.
      player->window_ = nullptr;
      player->speaker_.reset();
      player->source_.reset();
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void MediaPlayer::SetState(int state) {
  if (state == state_) return;
  state_ = state;
  if (window_) PostMessageW(window_, kStateMessage, static_cast<WPARAM>(state), 0);
}

void MediaPlayer::StopTimer() {
  if (window_) KillTimer(window_, kFrameTimer);
}

void MediaPlayer::Load(const std::string& address) {
  StopTimer();
  speaker_.reset();
  source_.reset();
  picture_ = MediaPicture();
  start_ = 0;
  if (window_) InvalidateRect(window_, nullptr, FALSE);
  if (address.empty()) {
    SetState(kUndefined);
    return;
  }
  SetState(kTransitioning);
  source_ = MediaSource::Open(address);
  if (!source_) {
    SetState(kUndefined);
    return;
  }
  if (source_->HasSound()) speaker_ = OpenWaveOutStream("", source_->SoundFormat());
  // The first picture shows before the medium plays.
  source_->DecodeUntil(0, &picture_, nullptr);
  SetState(kReady);
}

void MediaPlayer::Play() {
  if (!source_ || !window_ || state_ == kPlaying) return;
  startMs_ = GetClock().NowMs();
  SetTimer(window_, kFrameTimer, kFrameMs, nullptr);
  SetState(kPlaying);
}

// Also from stopped: a member who joins a paused medium sees it paused where it stands.
void MediaPlayer::Pause() {
  if (!source_ || state_ == kPaused) return;
  start_ = GetCurrentPosition();
  StopTimer();
  SetState(kPaused);
}

void MediaPlayer::Stop() {
  if (!source_) return;
  StopTimer();
  Rewind();
  SetState(kStopped);
}

void MediaPlayer::Rewind() {
  start_ = 0;
  source_->Seek(0);
  source_->DecodeUntil(0, &picture_, nullptr);
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

double MediaPlayer::GetCurrentPosition() const {
  if (!source_) return 0;
  if (state_ != kPlaying) return start_;
  const double passed = static_cast<double>(GetClock().NowMs() - startMs_) / 1000.0;
  const double duration = source_->Duration();
  return duration > 0 ? std::min(start_ + passed, duration) : start_ + passed;
}

void MediaPlayer::SetCurrentPosition(double seconds) {
  if (!source_) return;
  const double duration = source_->Duration();
  seconds = std::max(0.0, duration > 0 ? std::min(seconds, duration) : seconds);
  start_ = seconds;
  startMs_ = GetClock().NowMs();
  source_->Seek(seconds);
  source_->DecodeUntil(seconds, &picture_, nullptr);
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

double MediaPlayer::GetDuration() const { return source_ ? source_->Duration() : 0; }

void MediaPlayer::Tick() {
  if (!source_ || state_ != kPlaying) return;
  const double now = GetCurrentPosition();
  std::vector<int16_t> sound;
  const double shown = picture_.time;
  const bool more = source_->DecodeUntil(now, &picture_, speaker_ ? &sound : nullptr);
  if (!sound.empty()) speaker_->Write(sound.data(), sound.size() / source_->SoundFormat().nChannels);
  if (picture_.time != shown && window_) InvalidateRect(window_, nullptr, FALSE);
  const double duration = source_->Duration();
  if (more && (duration <= 0 || now < duration)) return;
  StopTimer();
  SetState(kMediaEnded);
  Rewind();
  SetState(kStopped);
}

void MediaPlayer::Paint() {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window_, &paint);
  RECT client{};
  GetClientRect(window_, &client);
  const HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(dc, &client, black);
  DeleteObject(reinterpret_cast<HGDIOBJ>(black));
  if (picture_.time >= 0 && picture_.width > 0 && picture_.height > 0) {
    const int row = picture_.width * 3;
    const int padded = (row + 3) & ~3;
    std::vector<unsigned char> rows;
    const unsigned char* bits = picture_.pixels.data();
    if (padded != row) {
      rows.assign(static_cast<size_t>(padded) * picture_.height, 0);
      for (int y = 0; y < picture_.height; ++y) {
        std::copy_n(picture_.pixels.data() + static_cast<size_t>(y) * row, row, rows.data() + static_cast<size_t>(y) * padded);
      }
      bits = rows.data();
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture_.width;
    info.bmiHeader.biHeight = picture_.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const RECT at = Fit(client, picture_.width, picture_.height);
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, at.left, at.top, at.right - at.left, at.bottom - at.top, 0, 0, picture_.width, picture_.height,
                  bits, &info, DIB_RGB_COLORS, SRCCOPY);
  }
  EndPaint(window_, &paint);
}

}  // namespace Platform

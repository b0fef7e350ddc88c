// The media player control: a child window that shows a medium's pictures over its whole area
// (black around them) and plays its sound on the wave-out. It opens a local file or an http(s)
// address and never starts by itself. Its clock is the platform clock: while it plays, a timer
// of its window decodes up to the time that has passed since it started, so a test that moves
// the manual clock and lets the window's messages run sees the medium move the same way.
//
// Play states are the usual player's numbers (below). Changes are posted to the player's window
// and reach the events from there, on the window's thread, in the order they happened: loading
// goes 9 (transitioning), then 10 (ready) or 0 when the medium did not open; the end of the
// medium goes 8 (media ended), then 1 (stopped) at 0.
//
// Opening runs on the window's thread; a server that stops answering ends the medium after ten
// seconds.
#pragma once

#include <memory>
#include <string>

#include "Platform/media/MediaSource.h"
#include "Platform/user/UserTypes.h"

namespace Platform {

class WaveOutStream;

class MediaPlayerEvents {
 public:
  virtual void PlayStateChange(int state) = 0;

 protected:
  ~MediaPlayerEvents() = default;
};

class MediaPlayer {
 public:
  enum PlayState {
    kUndefined = 0,
    kStopped = 1,
    kPaused = 2,
    kPlaying = 3,
    kScanForward = 4,
    kScanReverse = 5,
    kBuffering = 6,
    kWaiting = 7,
    kMediaEnded = 8,
    kTransitioning = 9,
    kReady = 10,
    kReconnecting = 11,
    kLast = 12,
  };

  // The player's window as a visible child covering `parent`; null when it cannot be made, or
  // with TESSEL_MEDIAPLAYER=none (a machine without a player).
  static std::unique_ptr<MediaPlayer> Create(HWND parent);
  ~MediaPlayer();
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  HWND Window() const { return window_; }
  void Advise(MediaPlayerEvents* events) { events_ = events; }

  // A local path or an http(s) address (UTF-8); anything else, or an empty text, unloads.
  void Load(const std::string& address);
  void Play();
  void Pause();
  void Stop();
  int GetPlayState() const { return state_; }
  // Seconds from the medium's start; 0 without medium.
  double GetCurrentPosition() const;
  // Kept within the medium; a paused or stopped player shows the picture there.
  void SetCurrentPosition(double seconds);
  double GetDuration() const;
  // The picture shown now.
  const MediaPicture& Picture() const { return picture_; }

 private:
  explicit MediaPlayer(HWND window);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void SetState(int state);
  void StopTimer();
  void Tick();
  void Paint();
  void Rewind();

  HWND window_;
  MediaPlayerEvents* events_ = nullptr;
  std::unique_ptr<MediaSource> source_;
  std::unique_ptr<WaveOutStream> speaker_;
  MediaPicture picture_;
  int state_ = kUndefined;
  // The position at `startMs_` of the clock; while not playing, the position itself.
  double start_ = 0;
  uint64_t startMs_ = 0;
};

}  // namespace Platform

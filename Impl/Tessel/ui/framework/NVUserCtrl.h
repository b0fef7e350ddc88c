// The member video tile: a child window showing one participant's live video (a meeting member, a
// call partner or the own camera preview), or a picture when no video runs, and playing that
// participant's audio. Frames and audio packets arrive on media threads; everything else is called
// on the user-interface thread. Video silent for more than 5 s falls back to the picture; audio
// silent for more than 3 s pauses playback until the next packet.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/gdi/Drawing.h"
#include "Platform/imgkit/CxImage.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/DoubleBuffer.h"
#include "Tessel/meeting/AudioReceiver.h"

class NVUserCtrl : public ATL::CWindowImpl<NVUserCtrl>, public WTL::CDoubleBufferImpl<NVUserCtrl> {
 public:
  DECLARE_WND_CLASS_EX(L"NV_USER_CTRL", CS_DBLCLKS, 0)

  // Posted to the parent on a left double click (wParam 0, lParam 0).
  static constexpr UINT kDoubleClickMessage = 4324;
  static constexpr UINT_PTR kWatchTimer = 1901;
  static constexpr DWORD kVideoSilenceMs = 5000;

  explicit NVUserCtrl(int audioSourceId);
  ~NVUserCtrl() override;
  NVUserCtrl(const NVUserCtrl&) = delete;
  NVUserCtrl& operator=(const NVUserCtrl&) = delete;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  void EnableAudio(BOOL on);
  // Does not clear the frame on screen.
  void EnableVideo(BOOL on);
  // Media threads.
  void OnAudioData(const char* data, int length);
  // Media threads: one uncompressed bottom-up frame, rows padded to 4 bytes, 8, 16, 24 or 32 bits
  // per pixel; kept only while video is enabled.
  void OnVideoFrame(const void* bits, int length, int width, int height, int bitsPerPixel);
  // A picture file, or null for the placeholder of the shown user.
  void SetImage(const wchar_t* path);
  // The camera placeholder of the user (grey for 0); drops the last frame.
  void ShowPlaceholder(int userId);
  // What fills the window around a picture smaller than it, while a user is shown and while
  // nobody is: white unless the owner's page is dark, where the placeholders' own backdrops
  // make the picture reach the window's edges. A frame always stands on black.
  void SetPictureSurround(COLORREF member, COLORREF nobody);
  // The frame on screen as a new JPEG file in the user's temp folder; the path comes back even
  // when there was no frame and no file was written.
  std::wstring SaveSnapshot(std::wstring& path);

  // What the double-buffering part paints with.
  void DoPaint(HDC dc);

  size_t FrameBufferSize() const;
  // The frame on screen, as it arrived (rows padded to 4 bytes); false while none is kept.
  bool CopyFrame(std::vector<BYTE>& bits, BITMAPINFOHEADER& header) const;

 private:
  void OnWatchTimer();
  void Repaint();
  bool DrawFrame(HDC dc, const RECT& client, RECT* placed);
  bool DrawPicture(HDC dc, const RECT& client, RECT* placed);

  CAudioReceiver receiver_;
  std::atomic<int> userId_{0};
  CxImage picture_;
  mutable std::mutex frameLock_;
  std::shared_ptr<BYTE[]> frame_;
  size_t frameSize_ = 0;
  BITMAPINFO header_{};
  std::atomic<bool> videoEnabled_{false};
  std::atomic<bool> frameReceived_{false};
  std::atomic<bool> audioEnabled_{false};
  std::atomic<bool> audioStarted_{false};
  std::atomic<DWORD> lastVideoChange_{0};
  COLORREF memberSurround_ = RGB(255, 255, 255);
  COLORREF nobodySurround_ = RGB(255, 255, 255);
};

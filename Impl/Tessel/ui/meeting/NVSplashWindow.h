// The splash window shown while a meeting window is prepared: a borderless, translucent page with
// one line of progress, closed by its countdown, Esc, message 2025 or its owner object. A meeting
// information (8715) it is handed opens the meeting window.
#pragma once

#include <string>

#include "Tessel/net/codec/SmartData.h"
#include "Tessel/ui/framework/HTMLView.h"

class CNVSplashWindow : public htmlayout::CHTMLView<CNVSplashWindow> {
 public:
  static constexpr int kWidth = 520;
  static constexpr int kHeight = 390;
  static constexpr UINT_PTR kCountdownTimer = 1001;
  static constexpr BYTE kOpacity = 204;

  ~CNVSplashWindow() override;

  // Shown centred on the work area, owned by `parent`, for that many seconds.
  HWND Show(HWND parent, int seconds);

  std::wstring GetHtmlFile() const override { return L"splash.htm"; }
  const std::wstring& ProgressText() const { return progress_; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 private:
  void OnCreate();
  void OnProgress(int code, int count);
  void OnMeetInfo(SmartData::IData* data, int* handled);

  int remaining_ = 5;
  HWND parent_ = nullptr;
  std::wstring progress_;
};

// The meeting window of the meeting, opened with `show`, with the splash shown while it is
// prepared (joining fetches the meeting's information first).
HWND OpenMeetingBehindSplash(HWND owner, int meetingId, int key2, const wchar_t* text, int show);

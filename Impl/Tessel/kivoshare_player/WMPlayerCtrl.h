// The window of the page that holds the platform's media player over its whole area, set up as a
// shared page needs it: nothing starts by itself, no menu, no built-in controls. Its player's
// play-state changes go to the sink given at creation. A machine without a player leaves the
// window without one (Player() null).
#pragma once

#include <memory>

#include "Platform/media/MediaPlayer.h"
#include "Platform/user/AtlWindow.h"

class CWMPlayerCtrl : public ATL::CWindowImpl<CWMPlayerCtrl> {
 public:
  DECLARE_WND_CLASS_EX(L"Tessel.WMPlayerCtrl", 0, COLOR_WINDOW + 1)

  explicit CWMPlayerCtrl(Platform::MediaPlayerEvents* sink) : sink_(sink) {}
  ~CWMPlayerCtrl() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  Platform::MediaPlayer* Player() const { return player_.get(); }

 private:
  void Release();

  Platform::MediaPlayerEvents* sink_;
  std::unique_ptr<Platform::MediaPlayer> player_;
};

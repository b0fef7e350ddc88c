// The media-player plug-in's page: a child window of the host control whose child (CWMPlayerCtrl)
// holds the player. Every change of what the player does goes through Apply(position, action,
// url); the presenter's own Play, Pause, Stop and Seek then send the page info
//   <page id type creator status><content url current_position action /></page>
// with the position in whole seconds and the action -1 none, 0 stopped, 1 playing, 2 paused.
//
// The page is ready once the player's window exists: it posts itself message 2026, which applies
// the page info that came before, tells the handler state 0 and, on the presenter's page, sends
// the page info. Received page info loads only web addresses (http, https): a member's page does
// not open files of its own machine or of its network by what another member sent.
#pragma once

#include <string>

#include "Platform/user/AtlWindow.h"
#include "Tessel/kivoshare_draw/SharePluginPage.h"
#include "Tessel/kivoshare_player/KivoShare_Player.h"
#include "Tessel/kivoshare_player/WMPlayerCtrl.h"

class CPlayerPage : public ATL::CWindowImpl<CPlayerPage>,
                    public CSharePluginPageT<KivoShare_Player::Handler>,
                    public Platform::MediaPlayerEvents {
 public:
  DECLARE_WND_CLASS_EX(L"Tessel.PlayerPage", 0, COLOR_WINDOW + 1)
  enum : UINT { kMsgReady = 2026 };
  enum Action { kNone = -1, kStopped = 0, kPlaying = 1, kPaused = 2 };

  CPlayerPage() : player_(this) {}
  ~CPlayerPage() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // CSharePluginPage.
  HWND PageWindow() const override { return m_hWnd; }
  HWND CreatePageWindow(HWND parent) override;
  TiXmlDocument* BuildPageInfo() override;
  void ApplyPageInfo(const std::string& text) override;
  bool IsReady() override { return m_hWnd && player_.m_hWnd; }

  // Platform::MediaPlayerEvents.
  void PlayStateChange(int state) override;

  // An empty url opens nothing, not even the path; otherwise the player loads the path when
  // there is one, else the url, and the page info carries the url.
  virtual void Open(const std::wstring& localPath, const std::wstring& url);
  virtual void Play();
  virtual void Pause();
  virtual void Stop();
  // Seeks and plays.
  virtual void Seek(double seconds);
  // The one change of the player's state: `url` (when given, also empty) loaded; a position of
  // 0 or more sought to, else the player's own kept; then the action (3 and others: no call).
  void Apply(double position, int action, const std::string* url);

  // Null while the page has no player.
  Platform::MediaPlayer* Player() const { return player_.Player(); }
  int GetAction() const { return action_; }
  double GetStoredPosition() const { return position_; }

 protected:
  void NotifyChanged(LPARAM state) override;

 private:
  void OnCreate();
  void OnReady(LPARAM state);
  void Load(const std::string& address);
  double PlayerPosition() const;

  CWMPlayerCtrl player_;
  std::wstring url_;
  int action_ = kNone;
  double position_ = 0;
  bool firstReady_ = true;
};

#include "Tessel/kivoshare_player/WMPlayerCtrl.h"

#include "Platform/user/User.h"
#include "Tessel/kivoshare_draw/SharePluginPage.h"

CWMPlayerCtrl::~CWMPlayerCtrl() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  Release();
}

BOOL CWMPlayerCtrl::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_CREATE:
      player_ = Platform::MediaPlayer::Create(m_hWnd);
      if (player_) player_->Advise(sink_);
      result = 0;
      return TRUE;
    case WM_SIZE: {
      if (!player_ || !player_->Window()) return FALSE;
      CoverClientArea(m_hWnd, player_->Window());
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      result = 0;
      return TRUE;
    }
    case WM_DESTROY:
      Release();
      return FALSE;
    default:
      return FALSE;
  }
}

void CWMPlayerCtrl::Release() {
  if (!player_) return;
  player_->Stop();
  player_->Advise(nullptr);
  player_.reset();
}

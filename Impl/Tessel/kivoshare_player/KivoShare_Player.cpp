#include "Tessel/kivoshare_player/KivoShare_Player.h"

#include <new>

#include "Platform/user/User.h"
#include "Tessel/kivoshare_player/PlayerPage.h"

KivoShare_Player::KivoShare_Player() : KivoSharePlugin(new (std::nothrow) CPlayerPage()) {}

KivoShare_Player::~KivoShare_Player() = default;

CPlayerPage* KivoShare_Player::Page() const { return static_cast<CPlayerPage*>(page_); }

void KivoShare_Player::SetHandler(Handler* handler) {
  if (Page()) Page()->SetHandler(handler);
}

void KivoShare_Player::CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator,
                                  const wchar_t* localPath, const wchar_t* url, LONG_PTR* page_window) {
  if (!Page()) return;
  LONG_PTR window = 0;
  KivoSharePlugin::CreatePage(parent, id, type, user, creator, &window);
  if (!window) return;
  ::SetWindowTextW(reinterpret_cast<HWND>(window), L"WMPlayer");
  if (page_window) *page_window = window;
  Page()->Open(localPath ? localPath : L"", url ? url : L"");
}

void KivoShare_Player::ClosePage(LONG unused) {
  if (Page() && Page()->PageWindow()) Page()->Apply(0, CPlayerPage::kStopped, nullptr);
  KivoSharePlugin::ClosePage(unused);
}

UINT KivoShare_Player::AllocPageInfo(char** text) {
  if (!Page()) return 0;
  Page()->Apply(-1, CPlayerPage::kNone, nullptr);
  return KivoSharePlugin::AllocPageInfo(text);
}

void KivoShare_Player::Play(const wchar_t* url) {
  if (!Page()) return;
  if (url) Page()->Open(L"", url);
  Page()->Play();
}

void KivoShare_Player::Pause() {
  if (Page()) Page()->Pause();
}

void KivoShare_Player::Stop() {
  if (Page()) Page()->Stop();
}

namespace {

bool InState(const CPlayerPage* page, int state) {
  return page && page->Player() && page->Player()->GetPlayState() == state;
}

}  // namespace

bool KivoShare_Player::IsPlay() const { return InState(Page(), Platform::MediaPlayer::kPlaying); }
bool KivoShare_Player::IsPause() const { return InState(Page(), Platform::MediaPlayer::kPaused); }
bool KivoShare_Player::IsStop() const { return InState(Page(), Platform::MediaPlayer::kStopped); }

void KivoShare_Player::SetPosition(double seconds) {
  if (Page()) Page()->Seek(seconds);
}

double KivoShare_Player::GetPosition() const {
  return Page() && Page()->Player() ? Page()->Player()->GetCurrentPosition() : 0;
}

double KivoShare_Player::GetDuration() const {
  return Page() && Page()->Player() ? Page()->Player()->GetDuration() : 0;
}

#include "Tessel/kivoshare_player/PlayerPage.h"

#include <cstdlib>

#include "Common/PageValues.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"

CPlayerPage::~CPlayerPage() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

HWND CPlayerPage::CreatePageWindow(HWND parent) { return Create(parent, RECT{0, 0, 0, 0}, nullptr, kPageStyle); }

BOOL CPlayerPage::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_CREATE:
      OnCreate();
      result = 0;
      return TRUE;
    case WM_SIZE:
      if (player_.m_hWnd) CoverClientArea(m_hWnd, player_.m_hWnd);
      result = 0;
      return TRUE;
    case kMsgReady:
      OnReady(lParam);
      result = 0;
      return TRUE;
    default:
      break;
  }
  if (!OnPageMessage(message, wParam, lParam)) return FALSE;
  result = 0;
  return TRUE;
}

void CPlayerPage::OnCreate() {
  if (!player_.Create(m_hWnd, RECT{0, 0, 480, 320}, nullptr, kPageStyle)) return;
  ::PostMessageW(m_hWnd, kMsgReady, 0, 0);
}

void CPlayerPage::OnReady(LPARAM state) {
  if (!firstReady_) return;
  FlushPageInfo();
  if (handler_) handler_->OnStateChanged(static_cast<int>(state), 0.0);
  if (IsPresenter()) SendPageInfo();
  firstReady_ = false;
}

void CPlayerPage::PlayStateChange(int state) {
  switch (state) {
    case Platform::MediaPlayer::kStopped: action_ = kStopped; break;
    case Platform::MediaPlayer::kPaused: action_ = kPaused; break;
    case Platform::MediaPlayer::kPlaying: action_ = kPlaying; break;
    default: break;
  }
  if (m_hWnd) ::PostMessageW(m_hWnd, kMsgContentChanged, 0, state);
}

void CPlayerPage::NotifyChanged(LPARAM state) {
  position_ = PlayerPosition();
  handler_->OnStateChanged(static_cast<int>(state), position_);
}

double CPlayerPage::PlayerPosition() const { return Player() ? Player()->GetCurrentPosition() : 0; }

void CPlayerPage::Load(const std::string& address) {
  if (!Player()) return;
  Player()->Load(address);
  Player()->Stop();
}

void CPlayerPage::Open(const std::wstring& localPath, const std::wstring& url) {
  url_ = url;
  if (url.empty()) return;
  SetUrl(Platform::WideToUtf8(url));
  SetDocumentPath(Platform::WideToUtf8(localPath));
  Load(localPath.empty() ? GetUrl() : GetDocumentPath());
}

void CPlayerPage::Apply(double position, int action, const std::string* url) {
  if (url) {
    SetUrl(*url);
    url_ = Platform::Utf8ToWide(*url);
    Load(*url);
  }
  if (position >= 0) {
    position_ = position;
    if (Player()) Player()->SetCurrentPosition(position);
  } else {
    position_ = PlayerPosition();
  }
  action_ = action;
  if (!Player()) return;
  switch (action) {
    case kStopped: Player()->Stop(); break;
    case kPlaying:
    case 4: Player()->Play(); break;
    case kPaused: Player()->Pause(); break;
    default: break;
  }
}

void CPlayerPage::Play() {
  Apply(-1, kPlaying, nullptr);
  SendPageInfo();
}

void CPlayerPage::Pause() {
  Apply(-1, kPaused, nullptr);
  SendPageInfo();
}

void CPlayerPage::Stop() {
  Apply(0, kStopped, nullptr);
  SendPageInfo();
}

void CPlayerPage::Seek(double seconds) {
  Apply(seconds, kPlaying, nullptr);
  SendPageInfo();
}

TiXmlDocument* CPlayerPage::BuildPageInfo() {
  std::unique_ptr<TiXmlDocument> document = NewPageInfo(*this, "itcs");
  if (GetStatus() > 0) {
    auto* content = new TiXmlElement("content");
    content->SetAttribute("url", GetUrl().c_str());
    // Whole seconds, cut toward zero: the receivers seek to the second.
    content->SetAttribute("current_position", static_cast<int>(position_));
    content->SetAttribute("action", action_);
    document->RootElement()->LinkEndChild(content);
  }
  return document.release();
}

void CPlayerPage::ApplyPageInfo(const std::string& text) {
  PageInfoReading reading;
  if (!ReadPageInfo(text, &reading)) return;
  if (reading.type != 9 || reading.id != static_cast<int>(GetPageId())) return;
  const TiXmlElement* content = reading.content;
  const char* action = content ? content->Attribute("action") : nullptr;
  const char* position = content ? content->Attribute("current_position") : nullptr;
  const char* url = content ? content->Attribute("url") : nullptr;
  if (!action || !position) return;
  // Another member's text opens no file of this machine or its network.
  if (url && !IsWebAddress(Platform::Utf8ToWide(url))) return;
  SetStatus(reading.status);
  const std::string address = url ? url : "";
  Apply(std::strtod(position, nullptr), static_cast<int>(std::strtol(action, nullptr, 10)), url ? &address : nullptr);
}

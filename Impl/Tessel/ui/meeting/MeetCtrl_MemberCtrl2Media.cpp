// The tile's media: received packets on the receive threads, the codec's pictures and frames on
// theirs, and full screen.
#include <cstdint>

#include "Common/LogHelper.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/Window.h"
#include "Platform/user/WindowState.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/ui/framework/FullScreen.h"
#include "Tessel/ui/meeting/MeetCtrl_MemberCtrl2.h"
#include "Tessel/ui/meeting/MeetRoles.h"

namespace {

const int kTotalLengthOffset = 2;
const int kSenderOffset = 16;
const int kPictureHeader = 8;

// The little-endian word at the offset, 0 where the packet ends before it.
uint32_t WordAt(const char* packet, int len, int offset) {
  if (!packet || len < offset + 4) return 0;
  const auto* at = reinterpret_cast<const unsigned char*>(packet) + offset;
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

void CMeetCtrl_MemberCtrl2::OnAudioPacket(const char* packet, int len) {
  const uint32_t stored = WordAt(packet, len, kTotalLengthOffset);
  if (len < MEET::kMediaHeaderSize || stored != static_cast<uint32_t>(len)) {
    CLogHelper::Log(8, L"CMeetCtrl_MemberCtrl2::OnAudioPacket()",
                    L" CMeetCtrl_MemberCtrl2::OnAudioDataRecved()-Invalid packet: %d len:%d\r\n",
                    static_cast<int>(WordAt(packet, len, kSenderOffset)), static_cast<int>(stored));
    return;
  }
  userCtrl_.OnAudioData(packet + MEET::kMediaHeaderSize, len - MEET::kMediaHeaderSize);
}

void CMeetCtrl_MemberCtrl2::OnVideoPacket(const char* packet, int len) {
  if (!packet || len < MEET::kVideoHeaderSize) return;
  if (client_.GetConnectInfo().meetKind == MeetRoles::kPrivate) {
    video_.OnDataReceived(packet, len);
  } else if (len > MEET::kVideoHeaderSize) {
    video_.Decode(packet + MEET::kVideoHeaderSize, len - MEET::kVideoHeaderSize);
  }
}

void CMeetCtrl_MemberCtrl2::OnCaptureFrame(const unsigned char* frame, int len) {
  if (!frame || len <= 0) return;
  if (UserControlShown()) userCtrl_.OnVideoFrame(frame, len, video_.Width(), video_.Height(), video_.BitsPerPixel());
  video_.Encode(frame, len);
}

void CMeetCtrl_MemberCtrl2::OnEncodedFrame(const unsigned char* data, int len, int* keyFrame) {
  if (sender_) sender_->OnVideoFrame(data, len, keyFrame ? *keyFrame : 0);
}

// The picture is shown only when its rows fit what was decoded.
void CMeetCtrl_MemberCtrl2::OnDecodedFrame(const unsigned char* picture, int len) {
  if (!picture || len < kPictureHeader || !UserControlShown()) return;
  const uint32_t width = WordAt(reinterpret_cast<const char*>(picture), len, 0);
  const uint32_t height = WordAt(reinterpret_cast<const char*>(picture), len, 4);
  const uint64_t bytes = static_cast<uint64_t>(width) * height * 3;
  if (width == 0 || height == 0 || bytes > static_cast<uint64_t>(len - kPictureHeader)) return;
  userCtrl_.OnVideoFrame(picture + kPictureHeader, len - kPictureHeader, static_cast<int>(width),
                         static_cast<int>(height), 24);
}

// A tile is a child of its page; to cover the screen it stands on its own while full screen and
// goes back into its place afterwards.
void CMeetCtrl_MemberCtrl2::ToggleFullScreen() {
  if (fullScreen_) {
    ShowWindow(m_hWnd, SW_HIDE);
    if (savedParent_ && ::IsWindow(savedParent_)) SetParent(m_hWnd, savedParent_);
    SetWindowPlacement(m_hWnd, &saved_);
    fullScreen_ = false;
    SetBodyAttribute("fullscreen", L"false");
    return;
  }
  saved_ = WINDOWPLACEMENT{};
  saved_.length = sizeof saved_;
  GetWindowPlacement(m_hWnd, &saved_);
  RECT outer{}, client{};
  GetWindowRect(m_hWnd, &outer);
  GetClientRect(m_hWnd, &client);
  POINT origin{0, 0};
  ClientToScreen(m_hWnd, &origin);
  const RECT inner{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  const RECT covering = CFullScreen::CoverScreen(outer, inner);
  savedParent_ = ::GetParent(m_hWnd);
  if (savedParent_) SetParent(m_hWnd, nullptr);
  WINDOWPLACEMENT placement = saved_;
  placement.showCmd = SW_SHOWNORMAL;
  placement.rcNormalPosition = covering;
  SetWindowPlacement(m_hWnd, &placement);
  fullScreen_ = true;
  SetBodyAttribute("fullscreen", L"true");
}

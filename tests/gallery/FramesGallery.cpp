// Windows in their skinned frames: a settings page with a status line, a frame docked beside its
// owner, a maximised one.
#include "Gallery.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/CfgInfo.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/main/CfgUser.h"
#include "Tessel/ui/main/ProfilePage.h"

namespace {

typedef htmlayout::CHTMLFrameT<CCfgInfo, CConfigFramePolicy> InfoFrame;

HWND Settings(const wchar_t* status, const wchar_t* link) {
  HWND frame = InfoFrame::OpenFrame(nullptr, 1, 0, nullptr, SW_SHOW);
  if (frame && status) SendMessageW(frame, 4024, reinterpret_cast<WPARAM>(status), reinterpret_cast<LPARAM>(link));
  return frame;
}

const bool registered = Gallery::Register({"frame", {
    Gallery::Shown("settings", [] { return Settings(nullptr, nullptr); }),
    Gallery::Shown("status", [] { return Settings(L"Saved at 10:42", L"https://127.0.0.1/help"); }),
    Gallery::Shown("docked", [] {
      // Its owner is gone once the picture is taken; the frame shows the dock button it keeps.
      HWND owner = InfoFrame::OpenFrame(nullptr, 2, 0, nullptr, SW_SHOW);
      HWND user = CCfgUserFrame::OpenFrame(owner, 3, 0, nullptr, SW_SHOW);
      DestroyWindow(owner);
      return user;
    }),
    Gallery::Shown("maximised", [] {
      HWND frame = Settings(L"Maximised", nullptr);
      if (frame) SendMessageW(frame, 4008, 0, 0);
      return frame;
    }),
}});

}  // namespace

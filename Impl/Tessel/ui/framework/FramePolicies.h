// The frame table: for each kind of top-level window its skin page, size, whether it stays on top
// of the other windows, and where it opens. The frames differ in nothing else.
#pragma once

#include <string>

#include "Platform/user/UserTypes.h"

namespace htmlayout {

enum FrameSkin { kSkinEmpty, kSkinDialog, kSkinDialog2 };

// "skinempty.htm", "skindialog.htm", "skindialog2.htm".
const wchar_t* SkinFileName(FrameSkin skin);

template <FrameSkin Skin, int Width, int Height, bool TopMost>
struct CFramePolicyT {
  static constexpr int kDefaultWidth = Width;
  static constexpr int kDefaultHeight = Height;
  static std::wstring GetSkinFile() { return SkinFileName(Skin); }
  static bool ReservedHook() { return false; }
  static bool IsTopMost() { return TopMost; }
  static int GetDefaultWidth() { return Width; }
  static int GetDefaultHeight() { return Height; }
  // Every frame registers with the core's list of frames.
  static int IsAppFrame() { return 1; }
  static bool IsFixedSize() { return false; }
  // WS_OVERLAPPEDWINDOW with clipping of children and siblings.
  static DWORD GetStyle() { return 0x06CF0000; }
  static DWORD GetExStyle() { return TopMost ? DWORD{WS_EX_TOPMOST} : DWORD{WS_EX_APPWINDOW | WS_EX_WINDOWEDGE}; }
};

}  // namespace htmlayout

// Top right of the work area: right edge 30 pixels inside its right edge, top 10 below its top.
struct CMainFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinEmpty, 262, 582, false> {
  static BOOL GetFrameRect(RECT& rect);
};
// Cascades: each frame of the kind 30 pixels further right and down, back to the start at the
// work area's edge.
struct CChatFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinEmpty, 540, 520, false> {
  static BOOL GetFrameRect(RECT& rect);
};
struct CGroupFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinEmpty, 610, 520, false> {
  static BOOL GetFrameRect(RECT& rect);
};
// The whole work area.
struct CMeetFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog2, 800, 600, false> {
  static BOOL GetFrameRect(RECT& rect);
};
// A cascade that starts from the centre of the work area.
struct CFileFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 340, 200, true> {
  static BOOL GetFrameRect(RECT& rect);
};
struct CHistoryFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 580, 520, false> {
  static BOOL GetFrameRect(RECT& rect);
};
struct CSearchFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 480, 280, true> {
  static BOOL GetFrameRect(RECT& rect);
};
// Centred in the work area.
struct CWebFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 400, 300, true> {
  static BOOL GetFrameRect(RECT& rect);
};
struct CP2PFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 270, 520, false> {
  static BOOL GetFrameRect(RECT& rect);
};
struct CInviteSendFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 520, 380, true> {
  static BOOL GetFrameRect(RECT& rect);
};
// 10 pixels inside the bottom right corner of the work area.
struct CInviteRecvFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 280, 160, true> {
  static BOOL GetFrameRect(RECT& rect);
};
struct CVoteFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 560, 460, true> {
  static BOOL GetFrameRect(RECT& rect);
};
// Centred; on a work area too small for it, against the right and bottom edges.
struct CConfigFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinDialog, 500, 350, false> {
  static BOOL GetFrameRect(RECT& rect);
};
struct CProfileFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinEmpty, 480, 600, false> {
  static BOOL GetFrameRect(RECT& rect);
};
// Placed as the main window, at its one size.
struct CLoginFramePolicy : htmlayout::CFramePolicyT<htmlayout::kSkinEmpty, 275, 522, true> {
  static BOOL GetFrameRect(RECT& rect);
  static bool IsFixedSize() { return true; }
};


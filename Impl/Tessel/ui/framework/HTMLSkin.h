// The skinned frame of every top-level window: a window without system caption or border whose
// whole surface is a skin page ("skinempty.htm", "skindialog.htm", "skindialog2.htm") drawn by the
// engine in the frame window itself; the skin's element "window-content" holds the frame's one
// view. The skin answers its own caption buttons, the hit test that lets the page drag and size
// the frame, the frame messages 4006-4024 any part of the client may send, full screen (F11, Esc),
// docking beside an owner frame, and the closing protocol: WM_CLOSE asks the view (8610), and only
// a view that answers non-zero lets the core close the frame (8611).
//
// CHTMLSkinBase holds all of it; CHTMLSkinImpl takes the values of a frame policy and
// CHTMLFrameT (HTMLFrame.h) adds the view.
#pragma once

#include <set>
#include <string>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/EventHandler.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/MessageLoop.h"
#include "Tessel/ui/framework/FullScreen.h"
#include "Tessel/ui/framework/HTMLView.h"

namespace htmlayout {

// Frame messages.
enum : UINT {
  WM_FRAME_CLOSE = 4006,
  WM_FRAME_MINIMIZE = 4007,
  WM_FRAME_MAXIMIZE = 4008,
  WM_FRAME_SHOW = 4010,
  WM_FRAME_HIDE = 4011,
  WM_FRAME_TRANSPARENCY = 4013,
  WM_FRAME_SHOWSTATE = 4014,
  WM_FRAME_FLASH = 4015,
  WM_FRAME_TOFRONT = 4016,
  WM_FRAME_FULLSCREEN = 4017,
  WM_FRAME_REMOVE_SATELLITE = 4018,
  WM_FRAME_ADD_SATELLITE = 4019,
  WM_FRAME_MOVE_BESIDE = 4020,
  WM_FRAME_CENTER = 4021,
  WM_FRAME_REFRESH = 4022,
  WM_FRAME_CAPTION = 4023,
  WM_FRAME_STATUS = 4024,
};

class CHTMLSkinBase : public ATL::CWindowImplRoot, public WTL::CMessageFilter, public WTL::CIdleHandler,
                      public event_handler {
 public:
  CHTMLSkinBase();
  ~CHTMLSkinBase() override;
  CHTMLSkinBase(const CHTMLSkinBase&) = delete;
  CHTMLSkinBase& operator=(const CHTMLSkinBase&) = delete;

  // The frame's view window as a child of `parent` (the engine's parent for "window-content").
  virtual HWND CreateView(HWND parent) = 0;
  virtual std::wstring GetSkinFile() const = 0;
  virtual bool ReservedHook() const { return false; }
  // Top-most pop-ups: their borders do not size them and centring does not activate them.
  virtual bool IsTopMost() const = 0;
  virtual int GetDefaultWidth() const = 0;
  virtual int GetDefaultHeight() const = 0;
  virtual int IsAppFrame() const { return 1; }
  // A frame that keeps its one size (the login window).
  virtual bool IsFixedSize() const { return false; }
  // The frame's kind and its view, for the core's frame queries and the loop's filter.
  virtual int GetFrameKind() const = 0;
  virtual CHTMLViewBase& GetFrameView() = 0;
  // The frame object of one of the client's frame windows; null for any other window.
  static CHTMLSkinBase* FromWindow(HWND window);

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnIdle() override { return FALSE; }
  BOOL handle_event(HELEMENT he, BEHAVIOR_EVENT_PARAMS& params) override;

  // The frame messages, for code that holds the frame object.
  void OnCloseRequest();
  void ToggleMaximize();
  void SetTransparency(int percent);
  int GetShowState() const;
  void FlashCaption();
  LRESULT BringToFront(BOOL force);
  void ToggleFullScreen();
  void RemoveSatellite(HWND window);
  void AddSatellite(HWND window);
  void MoveBeside(HWND owner);
  void CenterWindow(int width, int height);
  void RefreshLayouts();
  void SetCaption(const wchar_t* text);
  void SetStatus(const wchar_t* text, const wchar_t* link);
  void SetDocked(BOOL docked);

  // The hit-test code of a point of the screen.
  int HitTest(POINT screen) const;
  HWND GetContentWindow() const { return contentWindow_; }
  HWND GetOwnerFrame() const { return ownerFrame_; }
  void SetOwnerFrame(HWND owner) { ownerFrame_ = owner; }
  bool IsDocked() const { return docked_ != 0; }
  const std::set<HWND>& Satellites() const { return satellites_; }

 private:
  BOOL SkinMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  BOOL FrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  BOOL CoreMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  static LRESULT CALLBACK NotifyCallback(UINT message, WPARAM wParam, LPARAM lParam, LPVOID param);
  LRESULT OnNotify(NMHDR* header);
  void OnCreate();
  void OnDestroy();
  void OnClose();
  void OnSize();
  void OnKeyDown(WPARAM key);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  LRESULT AnswerQuery(WPARAM wParam, int* answer);
  void FindSkinElements();
  void AttachFullScreen();

  HWND contentWindow_ = nullptr;
  HWND ownerFrame_ = nullptr;
  dom::element caption_, minimize_, maximize_, icon_, close_, dock_, fullScreenElement_, options_, skin_, corner_,
      status_, content_;
  volatile LONG closing_ = 0;
  volatile LONG docked_ = 1;
  std::set<HWND> satellites_;
  CFullScreen fullScreen_;
};

// The values of a frame policy (FramePolicies.h) as the skin's operations.
template <class Frame, class Policy, class Traits = ATL::CWinTraits<0x06CF0000, 0x40100>>
class CHTMLSkinImpl : public CHTMLSkinBase {
 public:
  std::wstring GetSkinFile() const override { return Policy::GetSkinFile(); }
  bool ReservedHook() const override { return Policy::ReservedHook(); }
  bool IsTopMost() const override { return Policy::IsTopMost(); }
  int GetDefaultWidth() const override { return Policy::GetDefaultWidth(); }
  int GetDefaultHeight() const override { return Policy::GetDefaultHeight(); }
  int IsAppFrame() const override { return Policy::IsAppFrame(); }
  bool IsFixedSize() const override { return Policy::IsFixedSize(); }

  static DWORD GetWndStyle(DWORD style) { return Traits::GetWndStyle(style); }
  static DWORD GetWndExStyle(DWORD exStyle) { return Traits::GetWndExStyle(exStyle); }

 protected:
  // The frame window, of a class registered for the skinned frames.
  HWND CreateFrame(const RECT& rect, DWORD style, DWORD exStyle) {
    static const ATL::CWndClassInfo info{L"HTML_FRAME", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1};
    return CreateOfClass(info, nullptr, rect, nullptr, style, exStyle, nullptr, nullptr);
  }
};

}  // namespace htmlayout

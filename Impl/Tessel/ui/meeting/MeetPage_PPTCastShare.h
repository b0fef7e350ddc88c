// The slide-cast page of the meeting window (slot "CTRL_PPT", page type 5): the chairman runs a
// deck in the presentation application on his own computer, inside a slide-show page of this
// page's, and the page casts the show's window as video; every other member's page joins the cast
// it announces and the cast library paints it into the page's canvas.
//
//   BTN_SHARE_PPT      the chairman picks a deck (a running presentation application is stopped
//                      first, after asking); its slide-show page is added.
//   timer 2003         each second until a cast runs: the show's window ("screenClass" inside the
//                      page's "PPT_AX_CONTAINER") is cast and announced.
//   CastScreen         in mode 4 from the chairman at a known cast server: joined into the canvas.
//   StopCastScreen     of the page's own session: the session ends.
//   MemberJoin         the chairman's page announces its cast to the newcomer alone.
//   MeetChanged        another chairman or another mode closes the cast page.
//   ClosePage          the slide-show page goes and the session ends.
//
// The body attribute "share" is "start" while a show or a cast is on the page, "stop" after it;
// "ppt" is "true" or "false" once the presentation check ran. Slide-cast pages are never sent,
// cached or restored as page lists. User-interface thread only.
#pragma once

#include <string>

#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/meeting/MeetCast.h"
#include "Tessel/ui/meeting/MeetPage.h"
#include "Tessel/ui/meeting/MeetShareContainer.h"

class CMeetPage_PPTCastShare : public CMeetPage, public CMeetShareContainer {
 public:
  enum : UINT_PTR { kCastTimer = 2003 };
  static constexpr UINT kCastTimerMs = 1000;
  static constexpr UINT kCanvasControl = 2002;
  // Child, visible, clipping siblings and children.
  static constexpr DWORD kCanvasStyle = 0x56000000;
  static constexpr int kSlideCastMode = 4;
  // The executable name under which the office area runs the presentation application's work.
  static constexpr const char* kPresentationApp = "POWERPNT.EXE";

  explicit CMeetPage_PPTCastShare(MEET::CMeetClient& client);
  ~CMeetPage_PPTCastShare() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  std::wstring GetHtmlFile() const override { return L"meetshare_pptcast.htm"; }
  int GetPageType() const override { return 5; }
  HWND GetHwnd() override { return m_hWnd; }

  HWND GetHostWindow() override { return m_hWnd; }
  CMeetShareBaseCtrl* AddPage(ULONG id, int type, ULONG creator, const std::wstring& localPath,
                              const std::wstring& fileUrl, const std::string& pageInfo) override;
  void RemovePage(ULONG id) override;
  ULONG NewPageId() override { return client_.GetMeetClock(); }

  // Only the processes the office area started for this user count and are ended.
  static bool IsPresentationAppRunning();
  // Ends them, once the user agreed when `ask` is set; false when he declined or the process
  // library is missing.
  bool StopPresentationApp(bool ask);
  // The presentation check, once: "ppt" tells the page whether a show can run here.
  void CheckPresentationApp();

  const CMeetCast& Cast() const { return cast_; }
  ULONG CastPageId() const { return castPageId_; }
  HWND CanvasWindow() const { return canvas_; }
  // 1 when the presentation check found the machine ready; whether it ran.
  int CheckResult() const { return checkResult_; }
  bool Checked() const { return checked_ != 0; }

 protected:
  BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

 private:
  void OnSharePpt();
  void OnCastTimer();
  void OnCastScreen(const MEET::CastScreenT<MEET::MeetData>& record);
  void OnMemberJoin(const MEET::MemberJoinT<MEET::MeetData>& record);
  void OnMeetChanged(const UI::MeetChangedT<UI::UiData>& changed);
  void OnClosePage(ULONG pageId);
  // The open session ends here, announced while the captured window exists.
  void CloseSession();
  // The show's window inside the cast page's slide-show page; null while there is none.
  HWND FindSlideShowWindow() const;
  void PostClosePage();
  bool IsChairman() const;
  int MeetMode() const { return static_cast<int>(client_.GetConnectInfo().meetMode); }

  int checkResult_ = 0;
  int checked_ = 0;
  // The screen tools' canvas (ScreenTools.h); it goes with its window.
  HWND canvas_ = nullptr;
  CMeetCast cast_;
  ULONG castPageId_ = 0;
};

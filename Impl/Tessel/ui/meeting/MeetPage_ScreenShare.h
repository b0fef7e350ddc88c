// The screen page (page type 8, "meetshare_desktop.htm"): the chairman shows the class the whole
// desktop or one application window, cast as video; every other member watches the cast in the
// page's canvas. The page's buttons only post their events to the meeting window, which offers
// them back to its pages; the page acts when they arrive, so the window's own commands start and
// stop a share the same way.
//
// The canvas is the screen tools' (ScreenTools.h): received casts are painted into it, and an
// application window picked for sharing is moved into it and handed back, where it was, when the
// share ends. User-interface thread only; the cast library runs its own threads.
#pragma once

#include <string>

#include "Tessel/ui/meeting/MeetCast.h"
#include "Tessel/ui/meeting/MeetPage.h"

class CMeetPage_ScreenShare : public CMeetPage {
 public:
  static constexpr int kPageType = 8;
  static constexpr UINT kCanvasControlId = 1602;

  explicit CMeetPage_ScreenShare(MEET::CMeetClient& client, const wchar_t* castLibrary = L"KivoCast2.dll");
  ~CMeetPage_ScreenShare() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"meetshare_desktop.htm"; }
  std::wstring GetCaption() const override { return std::wstring(); }
  int GetPageType() const override { return kPageType; }
  HWND GetHwnd() override { return m_hWnd; }
  LRESULT OnDestoryPage() override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

  // On: the canvas fills the page; off: it takes the cast's size.
  void SetAutosize(bool on);
  bool Autosize() const { return autosize_; }
  // Ends the page's share or watching, hands a shared window back and shows the meeting again.
  void CloseSession();

  const CMeetCast& Cast() const { return cast_; }
  HWND Canvas() const { return canvas_; }
  HWND RecorderBar() const { return recorderBar_; }

 protected:
  BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) override;

 private:
  BOOL OnCommand(const std::wstring& id);
  void PostShareEvent(const MEET::EventPtr& event);
  bool SelfIsChairman() const;
  void OnDesktopShare();
  void OnAppShare();
  void OnCastScreen(const SmartData::IData* event);
  void OnStopCastScreen(const SmartData::IData* event);
  void OnMemberJoin(const SmartData::IData* event);
  void OnMeetChanged(const SmartData::IData* event);
  void GiveBackShared();

  CMeetCast cast_;
  HWND canvas_ = nullptr;
  bool autosize_ = true;
  HWND recorderBar_ = nullptr;
  // The application window the canvas holds for an application share.
  HWND shared_ = nullptr;
};

// The updater's window: a small borderless pop-up whose content is the page "res:main.htm" of the
// program's own resources on the HTML engine. It starts the update when it is made, turns the
// engine's messages into the status line and the two bars, shows failures in a message box and
// closes itself when the update is done. Its texts come from the language table it is given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/LanguageTable.h"
#include "Platform/htmlayout/EventHandler.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/MessageLoop.h"
#include "Updrift/UpdateSettings.h"
#include "Updrift/UpdriftMessages.h"
#include "Updrift/UpdriftServer.h"

namespace Updrift {

class TrayIconWnd;

// What the client asked for on the command line.
struct UpdateOrder {
  int type = 0;  // 1 install, 2 manifest; 0: the client is up to date
  std::wstring server;
};

typedef ATL::CWinTraits<WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU, 0> MainFrameTraits;

class CMainFrame : public ATL::CWindowImpl<CMainFrame, ATL::CWindow, MainFrameTraits>,
      public WTL::CMessageFilter,
      public WTL::CIdleHandler,
      public htmlayout::event_handler {
 public:
  DECLARE_WND_CLASS_EX(L"Updrift_MainFrame", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW + 1)

  static constexpr UINT_PTR kStatusTimer = 1001;
  static constexpr UINT kStatusPeriodMs = 3000;
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 160;

  // Without an order the window shows without starting an update (its pictures).
  CMainFrame(const CLanguageTable& texts, const UpdateOrder* order, const UpdateSettings& settings);
  ~CMainFrame() override;
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  // The window at (0, 0)-(320, 160); it centres itself and shows once its tray icon is there.
  HWND Create();

  // The status line (text and tip), as an error, and a bar's value in percent.
  void SetStatus(const std::wstring& text);
  void ShowFailureText(const std::wstring& text);
  void SetBar(const char* id, int percent);
  // What the page's script may call: window_minimize, window_maximize, window_close (hides the
  // window; the update goes on in the tray), DEBUG_TRACE. False for any other name.
  bool CallNative(const std::wstring& name);
  // Whether the point (client coordinates) lies on the close button, the status or a bar: there
  // the page takes the mouse, elsewhere it moves the window.
  bool HitTestInClient(int x, int y) const;

  std::wstring ElementText(const char* id) const;
  std::wstring ElementAttribute(const char* id, const char* name) const;
  const std::vector<std::shared_ptr<CUpdriftServer>>& Servers() const { return servers_; }
  // Asks every server to stop and waits for it; false when one is still running.
  bool StopServers(DWORD timeoutMs);

  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  BOOL OnIdle() override { return FALSE; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  BOOL handle_event(HELEMENT he, BEHAVIOR_EVENT_PARAMS& params) override;

 private:
  BOOL OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  BOOL OnLeftByEngine(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void OnCreate();
  void OnDestroy();
  void StartUpdate();
  void OnTotalProgress(WPARAM count, LPARAM index);
  void OnFileProgress(int stage, const FileProgress* record);
  void OnFailure(int kind);
  void OnStatusTimer();
  LRESULT OnHitTest(LPARAM lParam);
  void SetCaption(const std::wstring& caption);
  void SetElementText(const char* id, const std::wstring& text);
  void Centre();
  std::wstring Text(const wchar_t* key) const { return texts_.GetText(key); }
  static LRESULT CALLBACK HostCallback(UINT message, WPARAM wParam, LPARAM lParam, LPVOID self);

  const CLanguageTable& texts_;
  std::unique_ptr<UpdateOrder> order_;
  UpdateSettings settings_;
  std::vector<std::shared_ptr<CUpdriftServer>> servers_;
  std::shared_ptr<TrayIconWnd> tray_;
  std::wstring status_;
  int dots_ = 0;
};

// The program's own resource an address "res:<name>.<ext>" names: of type <ext>, the HTML type
// for "htm", "html" or none. False when there is none.
bool FindOwnResource(const std::wstring& address, const BYTE*& bytes, DWORD& size);

}  // namespace Updrift

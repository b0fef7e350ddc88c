// The base of every settings page: one behaviour for the buttons "BTN_OK", "BTN_CANCEL",
// "BTN_APPLY" and "BTN_REFRESH", one answer to the frame's close query, and opening on a named panel
// of the page's tab strip (the element "config"). Derived pages give the page file, the caption, and
// what applying (Update) and loading (Reload) mean.
#pragma once

#include <string>

#include "Platform/htmlayout/EventHandler.h"
#include "Platform/htmlayout/NotificationHandler.h"
#include "Tessel/ui/framework/HTMLHelper.h"
#include "Tessel/ui/framework/HTMLView.h"

class CCfgPage : public htmlayout::CHTMLView<CCfgPage>,
                 public htmlayout::notification_handler<CCfgPage>,
                 public htmlayout::event_handler,
                 public htmlayout::CHTMLHelper {
 public:
  CCfgPage();
  ~CCfgPage() override = default;

  // Before the window exists: the page's keys and the panel to show once the page has loaded.
  BOOL Init(int id, int param, const wchar_t* panelId);

  int GetFrameKey1() const override { return id_; }
  int GetFrameKey2() const override { return param_; }
  // The panel is not a key: a query that names one never finds a settings frame.
  std::wstring GetFrameKeyText() const override { return std::wstring(); }

  virtual std::wstring GetHtmlFile() const { return std::wstring(); }
  virtual std::wstring GetCaption() const { return std::wstring(); }
  virtual void Update();
  virtual int Reload();
  LRESULT CloseFrame();
  // A message of the thread's loop before it is dispatched; TRUE when the page translated it.
  virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // The engine's host notifications; pages that hold child controls replace the first two.
  virtual LRESULT on_create_control(LPNMHL_CREATE_CONTROL) { return 0; }
  virtual LRESULT on_destroy_control(LPNMHL_DESTROY_CONTROL) { return 0; }
  LRESULT on_document_complete();
  LRESULT on_load_data(LPNMHL_LOAD_DATA request);

  BOOL handle_event(HELEMENT he, BEHAVIOR_EVENT_PARAMS& params) override;

  HWND GetPageWindow() const { return window_; }
  htmlayout::dom::element GetRootElement() override;

 private:
  void OnCreate(HWND window);
  bool OnButton(const std::wstring& id);
  void SelectStartPanel();

  HWND window_ = nullptr;
  std::wstring panelId_;
  int id_ = 0;
  int param_ = 0;
};

// The base of every settings page: the content view of a "skindialog.htm" frame with one
// behaviour for the buttons "BTN_OK", "BTN_CANCEL", "BTN_APPLY" and "BTN_REFRESH", one answer to
// the frame's close query, and opening on a named panel of the page's tab strip (the element
// "config"). Derived pages give the page file, the caption, and what applying (Update) and
// loading (Reload) mean.
#pragma once

#include <string>

#include "Tessel/ui/framework/HTMLView.h"

class CCfgPage : public htmlayout::CHTMLView<CCfgPage> {
 public:
  // Sent to a settings frame (wParam the panel's name): its page shows that panel.
  static constexpr UINT kMsgSelectPanel = 2260;

  CCfgPage() = default;
  ~CCfgPage() override = default;

  // Before the window exists: the page's keys and the panel to show once the page has loaded.
  BOOL Init(int id, int param, const wchar_t* panelId);

  int GetFrameKey1() const override { return id_; }
  int GetFrameKey2() const override { return param_; }
  // The panel is not a key.
  std::wstring GetFrameKeyText() const override { return std::wstring(); }
  // So an open settings frame is found whatever panel is asked for, and shows the one asked.
  static const wchar_t* FrameQueryText(const wchar_t*) { return nullptr; }
  static void OnFrameFound(HWND frame, const wchar_t* panelId);

  virtual void Update();
  virtual BOOL Reload();
  LRESULT CloseFrame();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  LRESULT OnDocumentComplete() override;

  HWND GetPageWindow() const { return m_hWnd; }

 protected:
  // A form value that is an integer, or a text of one (an optional sign and decimal digits
  // only); 0 for anything else.
  static int IntegerValue(const json::value& value);

 private:
  bool OnButton(const std::wstring& id);
  void SelectPanel();

  std::wstring panelId_;
  int id_ = 0;
  int param_ = 0;
};

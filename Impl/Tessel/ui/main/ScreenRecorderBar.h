// The small bar that floats on top while the whole desktop is shared: its stop button (or the
// command "CMD_STOP", or the client leaving the online state) tells every frame to stop the share
// (UI::StopShareT through the core). The share page destroys it; made with new, it deletes itself
// once its window is gone.
#pragma once

#include <string>

#include "Platform/htmlayout/Dom.h"
#include "Tessel/ui/framework/HTMLView.h"

class CScreenRecorderBar : public htmlayout::CHTMLView<CScreenRecorderBar> {
 public:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 50;
  static constexpr int kRightOffset = 170;  // from the work area's width to the bar's left edge
  static constexpr int kTop = 10;

  CScreenRecorderBar() = default;

  std::wstring GetHtmlFile() const override { return L"screenrecordbar.htm"; }
  // False when the bar's window exists already or cannot be made (the object then stays the
  // caller's).
  bool Create();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  void OnFinalMessage(HWND) override { delete this; }
  LRESULT OnDocumentComplete() override;

 private:
  void RoundCorners();
  LRESULT OnNcHitTest(LPARAM lParam) const;
  void OnStop();

  htmlayout::dom::element stop_;
};

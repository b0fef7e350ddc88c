// The notification pop-up: a small top-most page at the bottom right of the work area, stacked
// above the pop-ups still open, that may close itself after a number of seconds. Made with new and
// left alone after Create: the object deletes itself once its window is gone.
#pragma once

#include <string>

#include "Tessel/ui/framework/HTMLView.h"

class CNotifyWnd : public htmlayout::CHTMLView<CNotifyWnd> {
 public:
  static constexpr int kWidth = 260;
  static constexpr int kHeight = 160;
  static constexpr int kSlotStep = 162;
  static constexpr int kRightMargin = 8;
  static constexpr UINT_PTR kCountdownTimer = 1001;

  CNotifyWnd() = default;

  std::wstring GetHtmlFile() const override { return L"notify.htm"; }
  // The texts may be null. Seconds of 0 or less keep the pop-up until the user closes it. Null
  // when no window could be made: the object has then deleted itself, and its slot is free again.
  // The link opens by the "more" button when it is a web address.
  HWND Create(const wchar_t* content, const wchar_t* caption, const wchar_t* link, int seconds);

  // The slot of the newest pop-up: pop-ups made minus pop-ups gone since the stack last restarted.
  static int StackSlot();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  void OnFinalMessage(HWND) override;
  LRESULT OnDocumentComplete() override;

 private:
  void OnCreate();
  void RoundCorners();
  void OnTimer(UINT_PTR id);
  BOOL OnCommand(const std::wstring& id);
  void OpenLink() const;
  void LeaveStack();

  bool inStack_ = false;
  bool* gone_ = nullptr;  // set while Create runs: the window went, and the object with it

  int secondsToLive_ = 0;
  std::wstring caption_;
  std::wstring link_;
  std::wstring content_;
};

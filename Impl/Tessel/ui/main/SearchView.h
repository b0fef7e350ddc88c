// The search window (frame kind 1009): looks a user up by e-mail through the messenger manager and
// lists what comes back as contact rows, each with a button that asks the user to become a
// friend. One window per logged-in user; the frames cascade from the work area's top left.
#pragma once

#include <string>
#include <vector>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/ui/framework/HTMLFrame.h"
#include "Tessel/ui/framework/HTMLView.h"

class CSearchView : public htmlayout::CHTMLView<CSearchView> {
 public:
  static constexpr int kFrameKind = FrameKind::kSearch;

  // Keeps `id` as the frame's key; the rest is not used. Always TRUE.
  BOOL Init(int id, int param, const wchar_t* panelId);

  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  int GetFrameKey1() const override { return id_; }
  std::wstring GetHtmlFile() const override { return L"search.htm"; }
  std::wstring GetCaption() const override;
  // "addfrd" asks the row's user to become a friend and goes on as every button does; "joingroup"
  // does nothing yet.
  int OnButtonClick(HELEMENT target) override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // Replaces the listed rows and the count line by `found`.
  void ShowResults(const std::vector<DB::tFriend>& found);

 private:
  // Looks up the value of the input `keyName`; an empty key changes nothing. The friend search
  // lists a user with an id, the group search anyone the manager found.
  void Search(const wchar_t* keyName, bool groupSearch);
  void AppendRow(htmlayout::dom::element list, const DB::tFriend& row);

  int id_ = 0;
};

typedef htmlayout::CHTMLFrameT<CSearchView, CSearchFramePolicy> CSearchFrame;

// The system settings page (frame kind 3006): start-up and login switches, message saving,
// notifications and sounds, the folder for received files, the idle-to-away rule, the friend
// authentication the directory server keeps, and the two lists of the local database: quick
// messages (stored at once by their buttons) and automatic replies (stored when applied).
#pragma once

#include <string>
#include <vector>

#include "Tessel/core/FrameKinds.h"
#include "Tessel/db/tAutoText.h"
#include "Tessel/db/tQuickText.h"
#include "Tessel/ui/framework/CfgPage.h"
#include "Tessel/ui/framework/HTMLFrame.h"

class CCfgSys : public CCfgPage {
 public:
  static constexpr int kFrameKind = FrameKind::kCfgSys;
  // The longest quick message, in characters (the column's size).
  static constexpr size_t kQuickTextLimit = 100;

  std::wstring GetHtmlFile() const override { return L"cfgsys.htm"; }
  std::wstring GetCaption() const override;
  BOOL Reload() override;
  void Update() override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  void OnAddQuickMsg();
  void OnDelQuickMsg();
  void OnAddAutoMsg();
  void OnBrowse();

  const std::vector<DB::tQuickText>& QuickTexts() const { return quickTexts_; }
  const std::vector<DB::tAutoText>& AutoTexts() const { return autoTexts_; }

 private:
  bool OnCommand(int kind, const std::wstring& id);
  // Refills the drop-down from the database and selects entry `selection` (-1: the last one).
  void RebuildQuickMessages(int selection);
  void RebuildAutoReplies();
  void AppendAutoReplyRow(htmlayout::dom::element table, int number, const std::wstring& text, bool checked);
  void StoreAutoReplies();
  htmlayout::dom::element Find(const char* id) const;

  std::vector<DB::tQuickText> quickTexts_;
  std::vector<DB::tAutoText> autoTexts_;
};

typedef htmlayout::CHTMLFrameT<CCfgSys, CConfigFramePolicy> CCfgSysFrame;

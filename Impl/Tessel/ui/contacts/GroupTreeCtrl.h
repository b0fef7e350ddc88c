// The group list of the main window: the user's groups from the local database in one catalogue,
// filtered by name or description as typed (case-sensitive), with the group's chat, history and
// settings and leaving a group. It redraws when the group reload finishes or a membership changes
// (both consumed) and when a group changes (passed on, the group's chat window needs it too).
// Nothing else holds the tree, so it goes without waiting for anything.
#pragma once

#include <string>

#include "Tessel/ui/contacts/HTBaseTreeCtrl.h"

// The catalogue's row of the group, or a new one appended at its end (icon, name and
// description as text); `row` holds it. False when there is no catalogue.
bool InsertGroupItem(htmlayout::dom::element& row, htmlayout::dom::element cata, int groupId,
                     const std::wstring& name, const std::wstring& description);

class CHTGroupTreeCtrl : public CHTBaseTreeCtrlImpl<CHTGroupTreeCtrl> {
 public:
  static constexpr int kReloadDelaySeconds = 10;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"tree_group.htm"; }
  bool Rebuild(const wchar_t* filter) override;

  LRESULT OnCreatePage() override;
  int OnEditValueChanged(HELEMENT target, BOOL handled) override;
  int OnSelectStateChanged(HELEMENT source, HELEMENT target) override;
  int OnSelectSelectionChanged(HELEMENT, HELEMENT) override { return 0; }

  // Asks the server first; only on its yes the group goes from the database, its members are told,
  // its chat window closes and its row goes. A refusal changes nothing and the user is told.
  void QuitGroup();
  // The group reload from the directory server after that many seconds; its id.
  static LONG StartReload(int delaySeconds);

 private:
  bool RunCommand(const std::wstring& id, LRESULT& result);
  // Opens or raises the checked group's chat window; true when one is open afterwards.
  bool OpenChat();
  void ShowSettings();
};

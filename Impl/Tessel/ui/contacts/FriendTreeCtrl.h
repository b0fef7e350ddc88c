// The friend list of the main window: the user's friends from the local database by category,
// with a case-sensitive filter, the categories it has shown kept for its life, menus, a hover
// card and the reload from the directory server it schedules when its page is made. The user
// makes, renames and deletes categories, moves friends between them by menu or by drag and drop,
// removes friends and gives them remarks; what the server must know is asked of it first, and its
// yes redraws the tree from the database, its no redraws it as the database holds it and tells
// the user.
#pragma once

#include <string>
#include <vector>

#include "Tessel/ui/contacts/HTBaseTreeCtrl.h"

namespace DB {
class tFriend;
}
class FriendTreeHold;

class CHTFriendTreeCtrl : public CHTBaseTreeCtrlImpl<CHTFriendTreeCtrl> {
 public:
  static constexpr int kReloadDelaySeconds = 3;

  CHTFriendTreeCtrl();
  ~CHTFriendTreeCtrl() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"tree_friend.htm"; }
  bool Rebuild(const wchar_t* filter) override;

  void AddFriendRow(DB::tFriend row);
  // The index of a known name, else the new number of names (compared without regard to case).
  int AddCategoryName(const std::wstring& name);
  bool HasCategory(const std::wstring& name) const;
  const std::vector<std::wstring>& Categories() const { return categories_; }
  // Starts a reload this tree owns; its id.
  LONG StartOwnedReload(int delaySeconds);

  // The category operations; each does nothing without the row or category it works on.
  void EditCategory();
  void RenameCategory();
  void DeleteCategory();
  void DeleteFriend();
  void EditRemark();
  // The category path of a category node (or of the node an element is in): the names of the
  // enclosing categories and its own joined by "|", as the friends in it carry it; empty outside
  // every category.
  static std::wstring GetCategoryPath(const htmlayout::dom::element& el);

  LRESULT OnCreatePage() override;
  int OnEditValueChanged(HELEMENT target, BOOL handled) override;
  int OnMenuItemClick(HELEMENT source, HELEMENT item) override;
  int OnSelectStateChanged(HELEMENT source, HELEMENT target) override;
  int OnSelectSelectionChanged(HELEMENT source, HELEMENT target) override;
  int OnDragItem(HELEMENT dragged, HELEMENT target) override;

 private:
  void OnUiData_FriendInfoChanged(int friendId);
  std::wstring FilterText(const wchar_t* filter);
  static bool Passes(const DB::tFriend& row, const std::wstring& filter);
  void ShowRow(const htmlayout::dom::element& tree, const DB::tFriend& row, htmlayout::dom::element& node,
               htmlayout::dom::element& item);
  void OnPopup(const std::wstring& id, const htmlayout::dom::element& popup);
  void FillOptions(const htmlayout::dom::element& popup);
  void FillMoveTo(htmlayout::dom::element popup);
  bool RunCommand(const std::wstring& id, LRESULT& result);
  void MoveCurrentTo(int index);
  void MoveFriend(int friendId, const std::wstring& category);
  // The name typed into the category dialog (preset with `preset`), trimmed; false when the dialog
  // did not end with OK or the name is refused (the user is told why).
  bool AskCategoryName(const std::wstring& preset, bool renaming, std::wstring& name);
  bool TreeHasCategory(const std::wstring& name);
  // Moves the friends of the category at `from` and of every category inside it to `to`, keeping
  // the nesting below it, and the remembered names with them; false when the server refused.
  bool MoveCategories(const htmlayout::dom::element& node, const std::wstring& from, const std::wstring& to);
  void RenameRemembered(const std::wstring& from, const std::wstring& to);
  // The server said no: the tree as the database holds it, and the user told.
  void Refused();
  void CancelOwnedReloads();

  std::vector<std::wstring> categories_;
  std::vector<LONG> reloads_;
  FriendTreeHold* hold_;
};

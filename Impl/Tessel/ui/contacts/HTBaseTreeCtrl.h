// What the four contact trees share: an HTML view of its own child window whose page holds one
// tree widget ("widget[type=select]") of catalogue nodes and contact rows, the expand and
// collapse commands, and Rebuild, which throws the content away and fills it again from the
// local database (a null filter: none given). `T` is the tree class.
#pragma once

#include <string>

#include "Platform/htmlayout/HtmlCommand.h"
#include "Tessel/ui/contacts/HTTreeHelper.h"
#include "Tessel/ui/contacts/TreeActions.h"
#include "Tessel/ui/framework/HTMLView.h"

template <class T>
class CHTBaseTreeCtrlImpl : public htmlayout::CHTMLView<T>, public CHTTreeHelper {
 public:
  ~CHTBaseTreeCtrlImpl() override { ReleaseRoot(); }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override {
    if (mapId != 0) return FALSE;
    if (htmlayout::CHTMLView<T>::ProcessWindowMessage(window, message, wParam, lParam, result, mapId)) return TRUE;
    const HtmlCommandRecord* record = Command(message, wParam, lParam, HTMLCMD_MENU_ITEM);
    if (!record) return FALSE;
    const std::wstring id = record->id;
    if (id == L"MENUITEM_EXPAND") {
      result = ExpandSelected();
    } else if (id == L"MENUITEM_COLLAPSE") {
      result = CollapseSelected();
    } else if (id == L"MENUITEM_EXPAND_ALL") {
      ExpandAll();
      result = 0;
    } else if (id == L"MENUITEM_COLLAPSE_ALL") {
      CollapseAll();
      result = 0;
    } else {
      return FALSE;
    }
    return TRUE;
  }

  std::wstring GetCaption() const override { return std::wstring(); }

  virtual bool Rebuild(const wchar_t* filter) = 0;

  LRESULT ExpandSelected() { return SetSelected(STATE_EXPANDED, STATE_COLLAPSED); }
  LRESULT CollapseSelected() { return SetSelected(STATE_COLLAPSED, STATE_EXPANDED); }

 protected:
  // The command record of message 1124 when it is of that kind; null otherwise.
  static const HtmlCommandRecord* Command(UINT message, WPARAM wParam, LPARAM lParam, int kind) {
    if (message != WM_HTMLCOMMAND || static_cast<int>(wParam) != kind || !lParam) return nullptr;
    return reinterpret_cast<const HtmlCommandRecord*>(lParam);
  }
  // A user-interface event's handled flag, when the caller gave one.
  static void SetHandled(LPARAM lParam, int handled) {
    if (lParam) *reinterpret_cast<int32_t*>(lParam) = handled;
  }
  // The page's first tree widget, none without a page.
  htmlayout::dom::element FindTree() const { return this->GetRootElement().find_first("widget[type=select]"); }
  int CurrentMember() { return TreeActions::MemberId(GetSelectedMember()); }

  // The member actions of the department, friend and recent-contact trees; `scope` is the chat
  // frame's lookup scope.
  bool RunMemberCommand(const std::wstring& id, int scope, LRESULT& result) {
    const int member = CurrentMember();
    result = 0;
    if (id == L"MENUITEM_SENDMESSAGE") {
      result = TreeActions::SendMessageTo(member, scope) ? 1 : 0;
    } else if (id == L"MENUITEM_SENDFILE") {
      TreeActions::SendFileTo(this->m_hWnd, member);
    } else if (id == L"MENUITEM_HISTORY") {
      TreeActions::ShowHistory(member);
    } else if (id == L"MENUITEM_FRDINFO") {
      TreeActions::ShowProfile(member);
    } else {
      return false;
    }
    return true;
  }

  int OpenSelectedRow() { return TreeActions::OpenRow(CurrentMember()) ? 1 : 0; }
  void ShowSelectedEmail() { TreeActions::ShowRowEmail(this->GetRootElement(), GetSelectedMember()); }

 private:
  LRESULT SetSelected(unsigned set, unsigned clear) {
    htmlayout::dom::element cata = GetSelectedCatalogue();
    if (cata.is_valid()) cata.set_state(set, clear, true);
    return 0;
  }
};

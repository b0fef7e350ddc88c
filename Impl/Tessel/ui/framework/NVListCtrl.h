// The client's list for picking people: a report-style list view whose rows are keyed by a user
// id (also each row's item data), showing a status icon and name in the first column and a date
// in the second. The control keeps a record of every row by id, so rows are updated and sorted
// by their data rather than their shown text. Owners insert the columns, set kSortOnHeaderClick
// when the list is sortable, fill the rows with SetItem, sort with CompareItems, and reflect
// notifications to the control. User-interface thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Platform/comctl/CommCtrl.h"
#include "Platform/kernel/Sync.h"
#include "Platform/user/AtlWindow.h"

struct NVListItem {
  int id = 0;
  int image = 0;      // index in the control's small-icon list
  std::wstring text;  // the first column
  double date = 0.0;  // OLE automation date of the second column; 0.0 for none
};

class NVListCtrl : public ATL::CWindowImpl<NVListCtrl, ATL::CWindow,
                                           ATL::CWinTraits<WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS,
                                                           WS_EX_CLIENTEDGE>> {
 public:
  DECLARE_WND_SUPERCLASS(L"NVListCtrl", WC_LISTVIEWW)

  enum : int { kSortOnHeaderClick = 1 };
  // Rows whose icon index is this or more form the group that sorts first.
  enum : int { kFirstGroupImage = 18 };

  NVListCtrl();
  ~NVListCtrl() override;
  NVListCtrl(const NVListCtrl&) = delete;
  NVListCtrl& operator=(const NVListCtrl&) = delete;

  // Style 0 is a visible report view that keeps its selection shown; extended style 0 a sunken edge.
  HWND Create(HWND parent, const RECT& rect, const wchar_t* name = nullptr, DWORD style = 0, DWORD exStyle = 0,
              UINT id = 0, LPVOID param = nullptr);

  // Adds the row of the item's id, or rewrites it in place; the list is not re-sorted.
  void SetItem(NVListItem item);
  // The record of the id; empty when there is none.
  std::shared_ptr<NVListItem> FindItem(int id);
  void SetItemText(int row, int column, const wchar_t* text);
  void DeleteAllItems();
  // The order of two rows by id for LVM_SORTITEMS, `control` the NVListCtrl: in the date column
  // the later date first; then the icon group, the icon index and the name without regard to
  // case; reversed while descending. 0 when an id is 0, unknown or the control is missing.
  static int CALLBACK CompareItems(LPARAM first, LPARAM second, LPARAM control);
  // Sorts the rows with CompareItems by the current column and direction.
  void SortItems();
  // The 16 x 16 status icons ("ICON_STATUS" of the resource package, magenta transparent); an
  // empty list without a package. The caller owns it.
  static HIMAGELIST CreateStatusImages();
  // Takes a list view that exists already (a dialog's item); its messages stay its own.
  void Attach(HWND window) { m_hWnd = window; }

  int GetFlags() const { return flags_; }
  void SetFlags(int flags) { flags_ = flags; }
  int GetSortColumn() const { return sortColumn_; }
  bool IsAscending() const { return ascending_ != 0; }

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

 private:
  void CreateImages();
  void OnColumnClick(int column);
  int FindRow(int id);
  int Compare(const NVListItem& a, const NVListItem& b) const;

  int sortColumn_ = 0;
  int ascending_ = 1;
  std::map<int, std::shared_ptr<NVListItem>> items_;
  CRITICAL_SECTION lock_;
  int flags_ = 0;
  HIMAGELIST images_ = nullptr;  // the list view's own once given to it
};

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/comctl/CommCtrl.h"
#include "Platform/kernel/LastError.h"
#include "Platform/user/User.h"

namespace {

struct Row {
  std::vector<std::wstring> texts;  // by column; the first is the item's own
  int image = 0;
  LPARAM param = 0;
  std::wstring tip;
};

struct Column {
  int width = 0;
  std::wstring text;
};

struct ListView {
  HWND window = nullptr;
  std::vector<Row> rows;
  std::vector<Column> columns;
  HIMAGELIST images[2] = {nullptr, nullptr};
};

std::mutex g_lock;
std::map<HWND, std::shared_ptr<ListView>> g_views;

std::shared_ptr<ListView> ViewOf(HWND window) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto found = g_views.find(window);
  return found == g_views.end() ? nullptr : found->second;
}

void SetCell(Row& row, int column, const wchar_t* text) {
  if (row.texts.size() <= static_cast<size_t>(column)) row.texts.resize(column + 1);
  row.texts[column] = text ? text : L"";
}

// Copies as much as fits with the NUL; the characters copied.
int CopyText(const std::wstring& text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const int length = std::min(static_cast<int>(text.size()), size - 1);
  std::copy_n(text.data(), length, buffer);
  buffer[length] = L'\0';
  return length;
}

void Apply(Row& row, const LVITEMW& item) {
  if (item.mask & LVIF_TEXT) SetCell(row, item.iSubItem, item.pszText);
  if (item.iSubItem != 0) return;
  if (item.mask & LVIF_IMAGE) row.image = item.iImage;
  if (item.mask & LVIF_PARAM) row.param = item.lParam;
}

Row* RowAt(ListView& view, int index) {
  return index >= 0 && static_cast<size_t>(index) < view.rows.size() ? &view.rows[index] : nullptr;
}

LRESULT InsertItem(ListView& view, const LVITEMW* item) {
  if (!item || item->iSubItem != 0) return -1;
  const int index = std::clamp(item->iItem, 0, static_cast<int>(view.rows.size()));
  Row row;
  Apply(row, *item);
  view.rows.insert(view.rows.begin() + index, std::move(row));
  return index;
}

LRESULT SetItem(ListView& view, const LVITEMW* item) {
  Row* row = item ? RowAt(view, item->iItem) : nullptr;
  if (!row || item->iSubItem < 0) return FALSE;
  Apply(*row, *item);
  return TRUE;
}

LRESULT GetItem(ListView& view, LVITEMW* item) {
  Row* row = item ? RowAt(view, item->iItem) : nullptr;
  if (!row || item->iSubItem < 0) return FALSE;
  if (item->mask & LVIF_TEXT) {
    const size_t column = static_cast<size_t>(item->iSubItem);
    CopyText(column < row->texts.size() ? row->texts[column] : std::wstring(), item->pszText, item->cchTextMax);
  }
  if (item->mask & LVIF_IMAGE) item->iImage = row->image;
  if (item->mask & LVIF_PARAM) item->lParam = row->param;
  return TRUE;
}

LRESULT GetItemText(ListView& view, int index, LVITEMW* item) {
  Row* row = item ? RowAt(view, index) : nullptr;
  if (!row || item->iSubItem < 0) return 0;
  const size_t column = static_cast<size_t>(item->iSubItem);
  return CopyText(column < row->texts.size() ? row->texts[column] : std::wstring(), item->pszText, item->cchTextMax);
}

// Searches after `start` (-1: from the first row); only item data is matched.
LRESULT FindItem(ListView& view, int start, const LVFINDINFOW* find) {
  if (!find || !(find->flags & LVFI_PARAM)) return -1;
  for (size_t i = static_cast<size_t>(std::max(start + 1, 0)); i < view.rows.size(); ++i)
    if (view.rows[i].param == find->lParam) return static_cast<LRESULT>(i);
  return -1;
}

// The comparison may call back into the list, so the rows are sorted as a copy.
LRESULT SortItems(const std::shared_ptr<ListView>& view, LPARAM sortParam, PFNLVCOMPARE compare) {
  if (!compare) return FALSE;
  std::vector<Row> rows = view->rows;
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const Row& a, const Row& b) { return compare(a.param, b.param, sortParam) < 0; });
  view->rows = std::move(rows);
  InvalidateRect(view->window, nullptr, TRUE);
  return TRUE;
}

LRESULT SetImageList(ListView& view, WPARAM kind, HIMAGELIST list) {
  if (kind > LVSIL_SMALL) return 0;
  HIMAGELIST previous = view.images[kind];
  view.images[kind] = list;
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT InsertColumn(ListView& view, int index, const LVCOLUMNW* column) {
  if (!column) return -1;
  index = std::clamp(index, 0, static_cast<int>(view.columns.size()));
  Column added;
  if (column->mask & LVCF_WIDTH) added.width = column->cx;
  if ((column->mask & LVCF_TEXT) && column->pszText) added.text = column->pszText;
  view.columns.insert(view.columns.begin() + index, added);
  return index;
}

// A click in the header row tells the parent which column was clicked.
void ClickAt(ListView& view, int x, int y) {
  if (y < 0 || y >= LISTVIEW_HEADER_HEIGHT) return;
  int left = 0;
  for (size_t i = 0; i < view.columns.size(); ++i) {
    if (x >= left && x < left + view.columns[i].width) {
      NMLISTVIEW note{};
      note.hdr = NMHDR{view.window, static_cast<UINT_PTR>(GetDlgCtrlID(view.window)), LVN_COLUMNCLICK};
      note.iItem = -1;
      note.iSubItem = static_cast<int>(i);
      note.ptAction = POINT{x, y};
      SendMessageW(GetParent(view.window), WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note));
      return;
    }
    left += view.columns[i].width;
  }
}

void Forget(HWND window) {
  std::shared_ptr<ListView> view;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_views.find(window);
    if (found == g_views.end()) return;
    view = found->second;
    g_views.erase(found);
  }
  if (GetWindowLongW(window, GWL_STYLE) & LVS_SHAREIMAGELISTS) return;
  for (HIMAGELIST list : view->images)
    if (list) ImageList_Destroy(list);
}

LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto view = std::make_shared<ListView>();
    view->window = window;
    std::lock_guard<std::mutex> guard(g_lock);
    g_views[window] = view;
  }
  if (message == WM_NCDESTROY) {
    Forget(window);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  std::shared_ptr<ListView> view = ViewOf(window);
  if (!view) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(view->rows.size());
    case LVM_INSERTITEMW:
      return InsertItem(*view, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_SETITEMW:
      return SetItem(*view, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMW:
      return GetItem(*view, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMTEXTW: {
      auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      Row* row = item && item->iSubItem >= 0 ? RowAt(*view, static_cast<int>(wParam)) : nullptr;
      if (row) SetCell(*row, item->iSubItem, item->pszText);
      return row ? TRUE : FALSE;
    }
    case LVM_GETITEMTEXTW:
      return GetItemText(*view, static_cast<int>(wParam), reinterpret_cast<LVITEMW*>(lParam));
    case LVM_FINDITEMW:
      return FindItem(*view, static_cast<int>(wParam), reinterpret_cast<const LVFINDINFOW*>(lParam));
    case LVM_DELETEALLITEMS:
      view->rows.clear();
      return TRUE;
    case LVM_SORTITEMS:
      return SortItems(view, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_SETINFOTIP: {
      auto* tip = reinterpret_cast<const LVSETINFOTIP*>(lParam);
      Row* row = tip && tip->cbSize == sizeof(LVSETINFOTIP) ? RowAt(*view, tip->iItem) : nullptr;
      if (row) row->tip = tip->pszText ? tip->pszText : L"";
      return row ? TRUE : FALSE;
    }
    case LVM_SETIMAGELIST:
      return SetImageList(*view, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETIMAGELIST:
      return wParam <= LVSIL_SMALL ? reinterpret_cast<LRESULT>(view->images[wParam]) : 0;
    case LVM_INSERTCOLUMNW:
      return InsertColumn(*view, static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
    case WM_LBUTTONDOWN:
      ClickAt(*view, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
  if (!controls || controls->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  if (!(controls->dwICC & ICC_LISTVIEW_CLASSES)) return TRUE;
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ListViewProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = WC_LISTVIEWW;
    return RegisterClassExW(&wc);
  }();
  return atom != 0 ? TRUE : FALSE;
}

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/comctl/CommCtrl.h"
#include "Platform/comctl/ListViewModel.h"
#include "Platform/comctl/ProgressBar.h"
#include "Platform/kernel/LastError.h"
#include "Platform/user/User.h"

namespace Platform {
namespace ListView {

void SelectRange(View& view, int first, int last, bool keep, int focus) {
  if (first > last) std::swap(first, last);
  for (int i = 0; i < static_cast<int>(view.rows.size()); ++i) {
    Row& row = view.rows[static_cast<size_t>(i)];
    const bool inside = i >= first && i <= last;
    if (inside) row.state |= LVIS_SELECTED;
    else if (!keep) row.state &= ~LVIS_SELECTED;
    if (i == focus) row.state |= LVIS_FOCUSED;
    else row.state &= ~LVIS_FOCUSED;
  }
  InvalidateRect(view.window, nullptr, FALSE);
}

int FocusedRow(const View& view) {
  for (size_t i = 0; i < view.rows.size(); ++i)
    if (view.rows[i].state & LVIS_FOCUSED) return static_cast<int>(i);
  return -1;
}

int VisibleRows(const View& view) {
  RECT client{};
  GetClientRect(view.window, &client);
  return std::max(1, (client.bottom - LISTVIEW_HEADER_HEIGHT) / LISTVIEW_ROW_HEIGHT);
}

void ScrollTo(View& view, int top) {
  const int last = std::max(0, static_cast<int>(view.rows.size()) - VisibleRows(view));
  view.top = std::clamp(top, 0, last);
  InvalidateRect(view.window, nullptr, FALSE);
}

void EnsureVisible(View& view, int index) {
  if (index < view.top) ScrollTo(view, index);
  else if (index >= view.top + VisibleRows(view)) ScrollTo(view, index - VisibleRows(view) + 1);
}

}  // namespace ListView
}  // namespace Platform

namespace {

using Platform::ListView::Column;
using Platform::ListView::Row;
using Platform::ListView::View;

std::mutex g_lock;
std::map<HWND, std::shared_ptr<View>> g_views;

std::shared_ptr<View> ViewOf(HWND window) {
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

void ApplyState(Row& row, UINT state, UINT mask) { row.state = (row.state & ~mask) | (state & mask); }

void Apply(Row& row, const LVITEMW& item) {
  if (item.mask & LVIF_TEXT) SetCell(row, item.iSubItem, item.pszText);
  if (item.iSubItem != 0) return;
  if (item.mask & LVIF_IMAGE) row.image = item.iImage;
  if (item.mask & LVIF_PARAM) row.param = item.lParam;
  if (item.mask & LVIF_STATE) ApplyState(row, item.state, item.stateMask);
}

Row* RowAt(View& view, int index) {
  return index >= 0 && static_cast<size_t>(index) < view.rows.size() ? &view.rows[index] : nullptr;
}

LRESULT InsertItem(View& view, const LVITEMW* item) {
  if (!item || item->iSubItem != 0) return -1;
  const int index = std::clamp(item->iItem, 0, static_cast<int>(view.rows.size()));
  Row row;
  Apply(row, *item);
  view.rows.insert(view.rows.begin() + index, std::move(row));
  if (view.anchor >= index) ++view.anchor;
  InvalidateRect(view.window, nullptr, FALSE);
  return index;
}

LRESULT SetItem(View& view, const LVITEMW* item) {
  Row* row = item ? RowAt(view, item->iItem) : nullptr;
  if (!row || item->iSubItem < 0) return FALSE;
  Apply(*row, *item);
  InvalidateRect(view.window, nullptr, FALSE);
  return TRUE;
}

LRESULT GetItem(View& view, LVITEMW* item) {
  Row* row = item ? RowAt(view, item->iItem) : nullptr;
  if (!row || item->iSubItem < 0) return FALSE;
  if (item->mask & LVIF_TEXT) {
    const size_t column = static_cast<size_t>(item->iSubItem);
    CopyText(column < row->texts.size() ? row->texts[column] : std::wstring(), item->pszText, item->cchTextMax);
  }
  if (item->mask & LVIF_IMAGE) item->iImage = row->image;
  if (item->mask & LVIF_PARAM) item->lParam = row->param;
  if (item->mask & LVIF_STATE) item->state = row->state & item->stateMask;
  return TRUE;
}

LRESULT GetItemText(View& view, int index, LVITEMW* item) {
  Row* row = item ? RowAt(view, index) : nullptr;
  if (!row || item->iSubItem < 0) return 0;
  const size_t column = static_cast<size_t>(item->iSubItem);
  return CopyText(column < row->texts.size() ? row->texts[column] : std::wstring(), item->pszText, item->cchTextMax);
}

// Index -1 sets the state of every row.
LRESULT SetItemState(View& view, int index, const LVITEMW* item) {
  if (!item) return FALSE;
  if (index == -1) {
    for (Row& row : view.rows) ApplyState(row, item->state, item->stateMask);
  } else if (Row* row = RowAt(view, index)) {
    ApplyState(*row, item->state, item->stateMask);
  } else {
    return FALSE;
  }
  InvalidateRect(view.window, nullptr, FALSE);
  return TRUE;
}

LRESULT SelectedCount(const View& view) {
  return std::count_if(view.rows.begin(), view.rows.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
}

// The next row after `start` (-1: from the first) whose state has every bit of `flags`.
LRESULT NextItem(const View& view, int start, UINT flags) {
  const UINT wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED);
  for (size_t i = static_cast<size_t>(std::max(start + 1, 0)); i < view.rows.size(); ++i)
    if ((view.rows[i].state & wanted) == wanted) return static_cast<LRESULT>(i);
  return -1;
}

// Searches after `start` (-1: from the first row); only item data is matched.
LRESULT FindItem(View& view, int start, const LVFINDINFOW* find) {
  if (!find || !(find->flags & LVFI_PARAM)) return -1;
  for (size_t i = static_cast<size_t>(std::max(start + 1, 0)); i < view.rows.size(); ++i)
    if (view.rows[i].param == find->lParam) return static_cast<LRESULT>(i);
  return -1;
}

// The comparison may call back into the list, so the rows are sorted as a copy.
LRESULT SortItems(const std::shared_ptr<View>& view, LPARAM sortParam, PFNLVCOMPARE compare) {
  if (!compare) return FALSE;
  std::vector<Row> rows = view->rows;
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const Row& a, const Row& b) { return compare(a.param, b.param, sortParam) < 0; });
  view->rows = std::move(rows);
  view->anchor = -1;
  InvalidateRect(view->window, nullptr, TRUE);
  return TRUE;
}

LRESULT SetImageList(View& view, WPARAM kind, HIMAGELIST list) {
  if (kind > LVSIL_SMALL) return 0;
  HIMAGELIST previous = view.images[kind];
  view.images[kind] = list;
  InvalidateRect(view.window, nullptr, FALSE);
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT InsertColumn(View& view, int index, const LVCOLUMNW* column) {
  if (!column) return -1;
  index = std::clamp(index, 0, static_cast<int>(view.columns.size()));
  Column added;
  if (column->mask & LVCF_WIDTH) added.width = column->cx;
  if (column->mask & LVCF_FMT) added.format = column->fmt;
  if ((column->mask & LVCF_TEXT) && column->pszText) added.text = column->pszText;
  view.columns.insert(view.columns.begin() + index, added);
  InvalidateRect(view.window, nullptr, FALSE);
  return index;
}

LRESULT OnVScroll(View& view, WPARAM code) {
  const int page = Platform::ListView::VisibleRows(view);
  switch (LOWORD(code)) {
    case SB_LINEUP: Platform::ListView::ScrollTo(view, view.top - 1); break;
    case SB_LINEDOWN: Platform::ListView::ScrollTo(view, view.top + 1); break;
    case SB_PAGEUP: Platform::ListView::ScrollTo(view, view.top - page); break;
    case SB_PAGEDOWN: Platform::ListView::ScrollTo(view, view.top + page); break;
    case SB_TOP: Platform::ListView::ScrollTo(view, 0); break;
    case SB_BOTTOM: Platform::ListView::ScrollTo(view, static_cast<int>(view.rows.size())); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: Platform::ListView::ScrollTo(view, static_cast<short>(HIWORD(code))); break;
  }
  return 0;
}

void Forget(HWND window) {
  std::shared_ptr<View> view;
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

LRESULT OnItemMessage(View& view, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  switch (message) {
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(view.rows.size());
    case LVM_INSERTITEMW:
      return InsertItem(view, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_SETITEMW:
      return SetItem(view, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMW:
      return GetItem(view, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMTEXTW: {
      auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      Row* row = item && item->iSubItem >= 0 ? RowAt(view, static_cast<int>(wParam)) : nullptr;
      if (row) SetCell(*row, item->iSubItem, item->pszText);
      InvalidateRect(view.window, nullptr, FALSE);
      return row ? TRUE : FALSE;
    }
    case LVM_GETITEMTEXTW:
      return GetItemText(view, static_cast<int>(wParam), reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMSTATE:
      return SetItemState(view, static_cast<int>(wParam), reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMSTATE: {
      Row* row = RowAt(view, static_cast<int>(wParam));
      return row ? static_cast<LRESULT>(row->state & static_cast<UINT>(lParam)) : 0;
    }
    case LVM_GETSELECTEDCOUNT:
      return SelectedCount(view);
    case LVM_GETNEXTITEM:
      return NextItem(view, static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_FINDITEMW:
      return FindItem(view, static_cast<int>(wParam), reinterpret_cast<const LVFINDINFOW*>(lParam));
    case LVM_DELETEALLITEMS:
      view.rows.clear();
      view.top = 0;
      view.anchor = -1;
      InvalidateRect(view.window, nullptr, FALSE);
      return TRUE;
    case LVM_SETINFOTIP: {
      auto* tip = reinterpret_cast<const LVSETINFOTIP*>(lParam);
      Row* row = tip && tip->cbSize == sizeof(LVSETINFOTIP) ? RowAt(view, tip->iItem) : nullptr;
      if (row) row->tip = tip->pszText ? tip->pszText : L"";
      return row ? TRUE : FALSE;
    }
    case LVM_ENSUREVISIBLE:
      if (!RowAt(view, static_cast<int>(wParam))) return FALSE;
      Platform::ListView::EnsureVisible(view, static_cast<int>(wParam));
      return TRUE;
    case LVM_GETTOPINDEX:
      return view.top;
  }
  handled = false;
  return 0;
}

LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto view = std::make_shared<View>();
    view->window = window;
    std::lock_guard<std::mutex> guard(g_lock);
    g_views[window] = view;
  }
  if (message == WM_NCDESTROY) {
    Forget(window);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  std::shared_ptr<View> view = ViewOf(window);
  if (!view) return DefWindowProcW(window, message, wParam, lParam);
  bool handled = false;
  const LRESULT answer = OnItemMessage(*view, message, wParam, lParam, handled);
  if (handled) return answer;
  switch (message) {
    case LVM_SORTITEMS:
      return SortItems(view, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_SETIMAGELIST:
      return SetImageList(*view, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETIMAGELIST:
      return wParam <= LVSIL_SMALL ? reinterpret_cast<LRESULT>(view->images[wParam]) : 0;
    case LVM_INSERTCOLUMNW:
      return InsertColumn(*view, static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
    case WM_PAINT:
      if (cairo_t* cr = Platform::PaintContext()) Platform::ListView::Paint(*view, cr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      Platform::ListView::ScrollTo(*view, view->top);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      Platform::ListView::OnMouseDown(*view, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_KEYDOWN:
      if (Platform::ListView::OnKeyDown(*view, wParam)) return 0;
      break;
    case WM_MOUSEWHEEL:
      Platform::ListView::ScrollTo(*view, view->top - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
      return 0;
    case WM_VSCROLL:
      return OnVScroll(*view, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
  if (!controls || controls->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  if ((controls->dwICC & ICC_PROGRESS_CLASS) && !Platform::RegisterProgressClass()) return FALSE;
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

// Inside the common controls: what one list view holds, shared by its messages, its painting and
// its mouse and key handling. Everything runs on the list view's own thread.
#pragma once

#include <string>
#include <vector>

#include "Platform/comctl/CommCtrl.h"

typedef struct _cairo cairo_t;

namespace Platform {
namespace ListView {

struct Row {
  std::vector<std::wstring> texts;  // by column; the first is the item's own
  int image = 0;
  LPARAM param = 0;
  UINT state = 0;  // LVIS_SELECTED, LVIS_FOCUSED
  std::wstring tip;
};

struct Column {
  int width = 0;
  int format = LVCFMT_LEFT;
  std::wstring text;
};

struct View {
  HWND window = nullptr;
  std::vector<Row> rows;
  std::vector<Column> columns;
  HIMAGELIST images[2] = {nullptr, nullptr};
  int top = 0;      // the first row shown
  int anchor = -1;  // where a Shift selection starts
};

// Sets the selection of every row from `first` to `last` (either order) and clears the others
// unless `keep`; the focus moves to `focus`.
void SelectRange(View& view, int first, int last, bool keep, int focus);
int FocusedRow(const View& view);
// How many whole rows the client area shows below the header.
int VisibleRows(const View& view);
// Scrolls so that row `index` is shown; the top kept within the rows.
void EnsureVisible(View& view, int index);
void ScrollTo(View& view, int top);

void Paint(const View& view, cairo_t* cr);
// The message's answer when the view takes it.
bool OnMouseDown(View& view, WPARAM keys, int x, int y);
bool OnKeyDown(View& view, WPARAM key);

}  // namespace ListView
}  // namespace Platform

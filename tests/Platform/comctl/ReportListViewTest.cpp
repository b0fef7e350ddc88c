#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/comctl/CommCtrl.h"
#include "Platform/user/InputState.h"
#include "Platform/user/User.h"

namespace {

const COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kMagenta = 0xFF00FF;
const int kWidth = 240, kHeight = 100;  // four rows below the header

// Two 16 x 16 icons: red and blue, each with a magenta (transparent) top left corner.
HBITMAP TwoIcons() {
  std::vector<uint32_t> pixels(32 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const COLORREF c = (x % 16 < 4 && y < 4) ? kMagenta : x < 16 ? kRed : kBlue;
      // 0x00RRGGBB words: blue, green, red in memory order.
      pixels[static_cast<size_t>(y * 32 + x)] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
  return CreateBitmap(32, 16, 1, 32, pixels.data());
}

class ReportListView : public ::testing::Test {
 protected:
  void SetUp() override {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = L"ReportListViewOwner";
    RegisterClassExW(&wc);
    owner_ = CreateWindowExW(0, L"ReportListViewOwner", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_SHOWSELALWAYS, 0,
                            0, kWidth, kHeight, owner_, reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_NE(list_, nullptr);
    images_ = ImageList_Create(16, 16, ILC_MASK, 2, 1);
    HBITMAP icons = TwoIcons();
    ASSERT_EQ(ImageList_AddMasked(images_, icons, kMagenta), 0);
    DeleteObject(reinterpret_cast<HGDIOBJ>(icons));
    SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
    AddColumn(0, L"Name", 140, LVCFMT_LEFT);
    AddColumn(1, L"Date", 100, LVCFMT_CENTER);
  }
  void TearDown() override {
    Platform::SetKeyHeld(VK_SHIFT, false);
    Platform::SetKeyHeld(VK_CONTROL, false);
    DestroyWindow(owner_);
  }

  void AddColumn(int index, const wchar_t* text, int width, int format) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = const_cast<LPWSTR>(text);
    column.cx = width;
    column.fmt = format;
    SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
  }
  void AddRows(int count) {
    for (int i = 0; i < count; ++i) {
      const std::wstring text = L"Row " + std::to_wstring(i);
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
      item.iItem = i;
      item.pszText = const_cast<LPWSTR>(text.c_str());
      item.iImage = i % 2;
      item.lParam = 100 + i;
      SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
  }
  std::vector<int> Selected() const {
    std::vector<int> rows;
    for (int row = -1; (row = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;)
      rows.push_back(row);
    return rows;
  }
  void ClickRow(int row, WPARAM keys = 0) {
    const int y = LISTVIEW_HEADER_HEIGHT + row * LISTVIEW_ROW_HEIGHT + LISTVIEW_ROW_HEIGHT / 2;
    SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(60, y));
  }
  // The list as it paints, as 0x00RRGGBB words.
  std::vector<uint32_t> Picture() const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    Platform::PaintWindow(list_, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth * kHeight));
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kHeight; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) + y * stride);
      for (int x = 0; x < kWidth; ++x) pixels[static_cast<size_t>(y * kWidth + x)] = row[x] & 0xFFFFFF;
    }
    cairo_surface_destroy(surface);
    return pixels;
  }
  static uint32_t At(const std::vector<uint32_t>& picture, int x, int y) { return picture[static_cast<size_t>(y * kWidth + x)]; }

  HWND owner_ = nullptr;
  HWND list_ = nullptr;
  HIMAGELIST images_ = nullptr;
};

// Row r's icon sits 6 pixels in, centred in its row; a selected row takes the theme's selection
// colour, light grey while the list has no focus.
TEST_F(ReportListView, RowsShowTheirIconsAndTheSelectionAtTheirPixels) {
  AddRows(3);
  LVITEMW state{};
  state.state = state.stateMask = LVIS_SELECTED;
  SendMessageW(list_, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  const int rowTop[] = {20, 40, 60};
  std::vector<uint32_t> picture = Picture();
  EXPECT_EQ(At(picture, 6 + 10, rowTop[0] + 2 + 10), 0xFF0000u);  // red, image 0
  EXPECT_EQ(At(picture, 6 + 10, rowTop[1] + 2 + 10), 0x0000FFu);  // blue, image 1
  EXPECT_EQ(At(picture, 6 + 1, rowTop[0] + 2 + 1), 0xFFFFFFu);    // the masked corner shows the row
  EXPECT_EQ(At(picture, 6 + 1, rowTop[1] + 2 + 1), 0xE1E5EBu);    // ... also on the selection
  EXPECT_EQ(At(picture, 200, rowTop[1] + 10), 0xE1E5EBu);
  EXPECT_EQ(At(picture, 200, rowTop[2] + 10), 0xFFFFFFu);
  EXPECT_EQ(At(picture, 200, 5), 0xE9EDF2u);  // the header
  SetFocus(list_);
  picture = Picture();
  EXPECT_EQ(At(picture, 200, rowTop[1] + 10), 0xDBE7FBu);
  // Below the last row a plain click clears the selection.
  SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, kHeight - 5));
  EXPECT_TRUE(Selected().empty());
  // Some pixel of each row's text is darker than the row behind it.
  for (int top : rowTop) {
    bool ink = false;
    for (int x = 26; x < 120 && !ink; ++x)
      for (int y = top + 4; y < top + 16 && !ink; ++y) ink = (At(picture, x, y) & 0xFF) < 0x80;
    EXPECT_TRUE(ink) << "row at " << top;
  }
}

TEST_F(ReportListView, ClicksSelectToggleAndExtend) {
  AddRows(4);
  const struct {
    int row;
    WPARAM keys;
    std::vector<int> selected;
  } steps[] = {
      {1, 0, {1}},
      {3, MK_CONTROL, {1, 3}},
      {1, MK_CONTROL, {3}},  // Ctrl-click takes a selected row out
      {3, MK_SHIFT, {1, 2, 3}},  // from the last clicked row
      {2, MK_SHIFT, {1, 2}},
      {0, MK_SHIFT | MK_CONTROL, {0, 1, 2}},
      {0, 0, {0}},
  };
  for (const auto& step : steps) {
    ClickRow(step.row, step.keys);
    EXPECT_EQ(Selected(), step.selected) << "row " << step.row << " keys " << step.keys;
    EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), step.row);
  }
  EXPECT_EQ(SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMSTATE, 0, LVIS_SELECTED | LVIS_FOCUSED),
            static_cast<LRESULT>(LVIS_SELECTED | LVIS_FOCUSED));
}

TEST_F(ReportListView, KeysMoveExtendSelectAllAndScroll) {
  AddRows(10);
  ClickRow(0);
  SendMessageW(list_, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Selected(), (std::vector<int>{1}));
  Platform::SetKeyHeld(VK_SHIFT, true);
  SendMessageW(list_, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageW(list_, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
  Platform::SetKeyHeld(VK_SHIFT, false);
  // The focus row is kept in view: four rows show, so the end scrolls the last four in.
  SendMessageW(list_, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(Selected(), (std::vector<int>{9}));
  EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 6);
  Platform::SetKeyHeld(VK_CONTROL, true);
  SendMessageW(list_, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0), 10);
  // The scroll bar's thumb stands at the bottom of its track.
  const std::vector<uint32_t> picture = Picture();
  EXPECT_EQ(At(picture, kWidth - 6, kHeight - 3), 0xB4B7BBu);
  EXPECT_EQ(At(picture, kWidth - 6, LISTVIEW_HEADER_HEIGHT + 2), 0xEEF1F5u);
}

// A list of one selection keeps one row whatever the keys.
TEST_F(ReportListView, ASingleSelectionListKeepsOneRow) {
  SetWindowLongW(list_, GWL_STYLE, GetWindowLongW(list_, GWL_STYLE) | LVS_SINGLESEL);
  AddRows(4);
  ClickRow(0);
  ClickRow(2, MK_SHIFT);
  ClickRow(3, MK_CONTROL);
  Platform::SetKeyHeld(VK_CONTROL, true);
  SendMessageW(list_, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(Selected(), (std::vector<int>{3}));
}

}  // namespace

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/LibResource.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/NVListCtrl.h"
#include "support/TestSupport.h"

namespace {

const wchar_t kOwnerClass[] = L"ListCtrlTestOwner";

// The owner reflects notifications back to the control that sent them, as owners must.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    return SendMessageW(header->hwndFrom, OCM_NOTIFY, wParam, lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeOwner() {
  static const ATOM registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &OwnerProc;
    wc.lpszClassName = kOwnerClass;
    return RegisterClassExW(&wc);
  }();
  EXPECT_NE(registered, 0);
  return CreateWindowExW(0, kOwnerClass, L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
}

NVListItem Item(int id, int image, const wchar_t* text, double date = 0.0) {
  NVListItem item;
  item.id = id;
  item.image = image;
  item.text = text;
  item.date = date;
  return item;
}

class NVListCtrlRows : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLibResource(std::make_unique<CLibResource>(Platform::Utf8ToWide(TestEnv::BinDir() + "/ResDll.dll").c_str()));
    owner_ = MakeOwner();
    ASSERT_NE(list_.Create(owner_, RECT{0, 0, 300, 200}, nullptr, 0, 0, 7), nullptr);
    InsertColumn(0, L"Name", 150);
    InsertColumn(1, L"Last login", 100);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    SetLibResource(nullptr);
  }

  void InsertColumn(int index, const wchar_t* text, int width) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<LPWSTR>(text);
    column.cx = width;
    SendMessageW(list_, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
  }
  int Rows() const { return static_cast<int>(SendMessageW(list_.m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }
  std::wstring Cell(int row, int column) const {
    wchar_t text[128] = L"";
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(list_.m_hWnd, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
  }
  LVITEMW Row(int row) const {
    LVITEMW item{};
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    item.iItem = row;
    SendMessageW(list_.m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item;
  }
  std::vector<LPARAM> Order() const {
    std::vector<LPARAM> ids;
    for (int row = 0; row < Rows(); ++row) ids.push_back(Row(row).lParam);
    return ids;
  }
  // A left click in the header row over the given column.
  void ClickHeader(int column) { SendMessageW(list_, WM_LBUTTONDOWN, 0, MAKELPARAM(column == 0 ? 10 : 160, 5)); }

  HWND owner_ = nullptr;
  NVListCtrl list_;
};

TEST_F(NVListCtrlRows, RowsShowNameAndDateAndAreRewrittenInPlace) {
  list_.SetItem(Item(11, 3, L"Ada", 1.5));
  list_.SetItem(Item(12, 4, L"Bob"));
  list_.SetItem(Item(13, 5, L"Cy", 45000.25));
  ASSERT_EQ(Rows(), 3);
  const struct {
    int row;
    const wchar_t* name;
    const wchar_t* date;
  } kShown[] = {{0, L"Ada", L"1899-12-31"}, {1, L"Bob", L"---"}, {2, L"Cy", L"2023-03-15"}};
  for (const auto& shown : kShown) {
    EXPECT_EQ(Cell(shown.row, 0), shown.name);
    EXPECT_EQ(Cell(shown.row, 1), shown.date);
  }
  EXPECT_EQ(Row(2).lParam, 13);

  list_.SetItem(Item(11, 9, L"Ada L.", -1.5));  // the first row
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Cell(0, 0), L"Ada L.");
  EXPECT_EQ(Cell(0, 1), L"1899-12-29");
  EXPECT_EQ(Row(0).iImage, 9);
  EXPECT_EQ(Row(0).lParam, 11);
  std::shared_ptr<NVListItem> record = list_.FindItem(11);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->text, L"Ada L.");
  EXPECT_EQ(record->image, 9);
  EXPECT_FALSE(list_.FindItem(99));
}

TEST_F(NVListCtrlRows, HeaderClicksSortOnlyWhenTheOwnerAllowsIt) {
  list_.SetItem(Item(1, 3, L"bob", 100.0));
  list_.SetItem(Item(2, 18, L"zed", 100.0));
  list_.SetItem(Item(3, 3, L"Ann", 300.0));
  list_.SetItem(Item(4, 2, L"carl", 200.0));
  ClickHeader(0);
  EXPECT_EQ(Order(), (std::vector<LPARAM>{1, 2, 3, 4}));
  EXPECT_EQ(list_.GetSortColumn(), 0);

  list_.SetFlags(NVListCtrl::kSortOnHeaderClick);
  ClickHeader(0);  // the current column: the direction flips
  EXPECT_FALSE(list_.IsAscending());
  EXPECT_EQ(Order(), (std::vector<LPARAM>{1, 3, 4, 2}));
  ClickHeader(0);
  EXPECT_EQ(Order(), (std::vector<LPARAM>{2, 4, 3, 1})) << "icon group, icon index, then name without case";

  ClickHeader(1);
  EXPECT_EQ(list_.GetSortColumn(), 1);
  EXPECT_TRUE(list_.IsAscending());
  EXPECT_EQ(Order(), (std::vector<LPARAM>{3, 4, 2, 1})) << "latest first, equal dates by icon group";
}

TEST_F(NVListCtrlRows, CompareNeedsTwoKnownIdsAndTheControl) {
  list_.SetItem(Item(1, 18, L"a"));
  list_.SetItem(Item(2, 3, L"b"));
  const LPARAM control = reinterpret_cast<LPARAM>(&list_);
  EXPECT_LT(NVListCtrl::CompareItems(1, 2, control), 0);
  EXPECT_GT(NVListCtrl::CompareItems(2, 1, control), 0);
  EXPECT_EQ(NVListCtrl::CompareItems(0, 2, control), 0);
  EXPECT_EQ(NVListCtrl::CompareItems(1, 2, 0), 0);
  EXPECT_EQ(NVListCtrl::CompareItems(1, 42, control), 0);
}

TEST_F(NVListCtrlRows, StatusIconsComeFromTheResourcePackage) {
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list_, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  ASSERT_NE(images, nullptr);
  EXPECT_GE(ImageList_GetImageCount(images), NVListCtrl::kFirstGroupImage + 1);
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(images, &cx, &cy));
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);

  SetLibResource(nullptr);
  NVListCtrl bare;
  ASSERT_NE(bare.Create(owner_, RECT{0, 0, 100, 100}), nullptr);
  auto none = reinterpret_cast<HIMAGELIST>(SendMessageW(bare, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  EXPECT_EQ(ImageList_GetImageCount(none), 0);
}

TEST_F(NVListCtrlRows, DeletingAllAndDestroyingEmptyTheRecords) {
  list_.SetItem(Item(1, 3, L"a"));
  list_.SetItem(Item(2, 3, L"b"));
  list_.DeleteAllItems();
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(list_.FindItem(1));
  list_.SetItem(Item(1, 3, L"a"));
  EXPECT_EQ(Rows(), 1);
  list_.DestroyWindow();
  EXPECT_FALSE(list_.FindItem(1));
}

TEST(NVListCtrl, DefaultStylesAreAReportViewWithASunkenEdge) {
  HWND owner = MakeOwner();
  NVListCtrl list;
  ASSERT_NE(list.Create(owner, RECT{0, 0, 100, 100}), nullptr);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE)) & 0x50000009u, 0x50000009u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(list, GWL_EXSTYLE)) & 0x200u, 0x200u);
  wchar_t name[32] = L"";
  GetClassNameW(list, name, 32);
  EXPECT_STREQ(name, L"NVListCtrl");
  DestroyWindow(owner);
}

}  // namespace

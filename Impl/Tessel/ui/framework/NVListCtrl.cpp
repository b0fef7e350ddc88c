#include "Tessel/ui/framework/NVListCtrl.h"

#include <cwctype>

#include "Common/CriticalSectionGuard.h"
#include "Common/LibResource.h"
#include "Common/OleDate.h"
#include "Platform/user/User.h"

namespace {

const wchar_t kStatusBitmap[] = L"ICON_STATUS";
const COLORREF kTransparent = RGB(255, 0, 255);
const int kTextBuffer = 100;
const int kInitialImages = 18;

std::wstring DateText(double date) {
  const std::wstring day = OleDateDay(date);
  return day.empty() ? L"---" : day;
}

int CompareNoCase(const std::wstring& a, const std::wstring& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const wint_t x = std::towlower(static_cast<wint_t>(a[i]));
    const wint_t y = std::towlower(static_cast<wint_t>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

NVListCtrl::NVListCtrl() { InitializeCriticalSection(&lock_); }

NVListCtrl::~NVListCtrl() {
  if (IsWindow()) DestroyWindow();
  DeleteCriticalSection(&lock_);
}

HWND NVListCtrl::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, UINT id,
                        LPVOID param) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  if (!InitCommonControlsEx(&controls)) return nullptr;
  return CWindowImpl::Create(parent, rect, name, style, exStyle,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

std::shared_ptr<NVListItem> NVListCtrl::FindItem(int id) {
  CriticalSectionGuard guard(&lock_);
  auto found = items_.find(id);
  return found == items_.end() ? nullptr : found->second;
}

int NVListCtrl::FindRow(int id) {
  LVFINDINFOW find{};
  find.flags = LVFI_PARAM;
  find.lParam = id;
  return static_cast<int>(SendMessageW(m_hWnd, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

void NVListCtrl::SetItem(NVListItem item) {
  std::shared_ptr<NVListItem> record = FindItem(item.id);
  int row = -1;
  if (record) {
    record->text = item.text;
    record->image = item.image;
    record->date = item.date;
    row = FindRow(item.id);
  } else {
    CriticalSectionGuard guard(&lock_);
    items_[item.id] = std::make_shared<NVListItem>(item);
  }
  LVITEMW entry{};
  entry.mask = LVIF_IMAGE | LVIF_PARAM;
  entry.iImage = item.image;
  entry.lParam = item.id;
  entry.cchTextMax = kTextBuffer;
  // A record whose row has gone (rows removed behind the control's back) gets a new row.
  if (row >= 0) {
    entry.iItem = row;
    SendMessageW(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&entry));
  } else {
    entry.iItem = static_cast<int>(SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
    row = static_cast<int>(SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&entry)));
    if (row < 0) return;
  }
  SetItemText(row, 0, item.text.c_str());
  SetItemText(row, 1, DateText(item.date).c_str());
  LVITEMW data{};
  data.mask = LVIF_PARAM;
  data.iItem = row;
  data.lParam = item.id;
  SendMessageW(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  LVSETINFOTIP tip{};
  tip.cbSize = sizeof tip;
  tip.pszText = const_cast<LPWSTR>(item.text.c_str());
  tip.iItem = row;
  SendMessageW(m_hWnd, LVM_SETINFOTIP, 0, reinterpret_cast<LPARAM>(&tip));
}

void NVListCtrl::SetItemText(int row, int column, const wchar_t* text) {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = const_cast<LPWSTR>(text);
  SendMessageW(m_hWnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// The rows go with their records under the lock, so a row added from another thread lands
// either before the clear, and goes, or after it, and stays with its record.
void NVListCtrl::DeleteAllItems() {
  CriticalSectionGuard guard(&lock_);
  items_.clear();
  SendMessageW(m_hWnd, LVM_DELETEALLITEMS, 0, 0);
}

int NVListCtrl::Compare(const NVListItem& a, const NVListItem& b) const {
  int order = 0;
  if (sortColumn_ == 1 && a.date != b.date) order = a.date < b.date ? 1 : -1;
  const bool aFirst = a.image >= kFirstGroupImage, bFirst = b.image >= kFirstGroupImage;
  if (order == 0 && aFirst != bFirst) order = aFirst ? -1 : 1;
  if (order == 0 && a.image != b.image) order = a.image < b.image ? -1 : 1;
  if (order == 0) order = CompareNoCase(a.text, b.text);
  return ascending_ ? order : -order;
}

int CALLBACK NVListCtrl::CompareItems(LPARAM first, LPARAM second, LPARAM control) {
  auto* self = reinterpret_cast<NVListCtrl*>(control);
  if (first == 0 || second == 0 || !self) return 0;
  std::shared_ptr<NVListItem> a = self->FindItem(static_cast<int>(first));
  std::shared_ptr<NVListItem> b = self->FindItem(static_cast<int>(second));
  return a && b ? self->Compare(*a, *b) : 0;
}

void NVListCtrl::SortItems() {
  SendMessageW(m_hWnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&CompareItems));
}

HIMAGELIST NVListCtrl::CreateStatusImages() {
  HIMAGELIST images = ImageList_Create(16, 16, 0xFF, kInitialImages, 1);
  CLibResource* package = GetLibResource();
  if (!images || !package) return images;
  auto bitmap = static_cast<HBITMAP>(
      LoadImageW(package->GetModule(), kStatusBitmap, IMAGE_BITMAP, 0, 0, LR_SHARED | LR_VGACOLOR));
  if (bitmap) ImageList_AddMasked(images, bitmap, kTransparent);
  return images;
}

void NVListCtrl::CreateImages() {
  images_ = CreateStatusImages();
  if (images_) SendMessageW(m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
}

void NVListCtrl::OnColumnClick(int column) {
  if (!(flags_ & kSortOnHeaderClick)) return;
  if (column == sortColumn_) {
    ascending_ = ascending_ ? 0 : 1;
  } else {
    sortColumn_ = column;
    ascending_ = 1;
  }
  SortItems();
  InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL NVListCtrl::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (message) {
    case WM_CREATE:
      CreateImages();
      return FALSE;  // the list view sets itself up too
    case WM_DESTROY:
      DeleteAllItems();
      // A list view that shares its image lists leaves them to their owner: this one is ours.
      if (images_ && (GetWindowLongW(m_hWnd, GWL_STYLE) & LVS_SHAREIMAGELISTS)) ImageList_Destroy(images_);
      images_ = nullptr;
      result = 0;
      return TRUE;
    case OCM_NOTIFY: {
      auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (!header || header->code != LVN_COLUMNCLICK) return FALSE;
      OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
      result = 0;
      return TRUE;
    }
  }
  return FALSE;
}

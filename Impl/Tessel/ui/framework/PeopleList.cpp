#include "Tessel/ui/framework/PeopleList.h"

#include "Common/LanguageTable.h"
#include "Common/TextUtil.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"

namespace PeopleList {

namespace {

const DWORD kListStyle = 0x50200049;

void AddColumn(HWND list, int index, const wchar_t* key, int width, int format) {
  const std::wstring text = GetLanguageTable().GetText(key);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.fmt = format;
  column.cx = width;
  column.pszText = const_cast<LPWSTR>(text.c_str());
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

}  // namespace

HWND Create(NVListCtrl& list, HWND parent, UINT id) {
  if (!list.Create(parent, RECT{0, 0, 0, 0}, nullptr, kListStyle, 0, id)) return nullptr;
  SetUp(list);
  return list.m_hWnd;
}

void SetUp(NVListCtrl& list) {
  AddColumn(list.m_hWnd, 0, L"OPT_NICKNAME", 220, LVCFMT_LEFT);
  AddColumn(list.m_hWnd, 1, L"OPT_LOGINTIME", 100, LVCFMT_CENTER);
  list.SetFlags(list.GetFlags() | NVListCtrl::kSortOnHeaderClick);
}

NVListItem Item(int id, const std::wstring& name, const DB::UserProfile& person) {
  NVListItem item;
  item.id = id;
  item.text = (name.empty() ? person.fullname : name) + L"(" + person.email + L")";
  item.image = CTools::GetStatusIconIndex(person.online, person.status, person.roles);
  item.date = person.login_time;
  return item;
}

std::vector<int> SelectedIds(const NVListCtrl& list) {
  std::vector<int> ids;
  for (int row = -1;;) {
    row = static_cast<int>(SendMessageW(list.m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
    if (row < 0) return ids;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageW(list.m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    ids.push_back(static_cast<int>(item.lParam));
  }
}

int SelectedCount(const NVListCtrl& list) {
  return list.m_hWnd ? static_cast<int>(SendMessageW(list.m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0)) : 0;
}

std::wstring TooManyText(int most) {
  std::wstring text = GetLanguageTable().GetText(L"ERROR_SELECT_TOOMUCH");
  ReplaceAll(text, L"%MAX%", std::to_wstring(most));
  return text;
}

std::wstring OutcomeText(int requests, int failed) {
  if (failed == 0) return GetLanguageTable().GetText(L"MSGBOX_OK");
  std::wstring text = GetLanguageTable().GetText(L"MSGBOX_REQUESTS_FAILED");
  ReplaceAll(text, L"%FAILED%", std::to_wstring(failed));
  ReplaceAll(text, L"%ALL%", std::to_wstring(requests));
  return text;
}

}  // namespace PeopleList

#include "PeoplePagesFixture.h"

#include <cstring>

#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"

using htmlayout::dom::element;

namespace PeopleTest {

namespace {

std::vector<std::wstring>* g_notices = nullptr;

HWND RecordNotice(const wchar_t* content, const wchar_t*, const wchar_t*, int) {
  if (g_notices) g_notices->push_back(content ? content : L"");
  return nullptr;
}

struct FindClass {
  HWND found;
};

BOOL CALLBACK ByClass(HWND window, LPARAM data) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (std::wcscmp(name, L"HTML_PAGE") != 0) return TRUE;
  reinterpret_cast<FindClass*>(data)->found = window;
  return FALSE;
}

}  // namespace

void PeoplePages::SetUp() {
  ContactsCore::SetUp();
  RECT area{0, 0, 1920, 1040};
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
  g_notices = &notices_;
  FrameOpeners::RegisterPopup(&RecordNotice);
  Platform::SetDialogHook([this](const Platform::DialogRequest& request) -> INT_PTR {
    boxes_.push_back(request);
    if (request.dialog) return onDialog_ ? onDialog_(request.dialog) : IDCANCEL;
    if (answers_.empty()) return IDOK;
    const INT_PTR answer = answers_.front();
    answers_.pop_front();
    return answer;
  });
}

void PeoplePages::TearDown() {
  core_->CloseFrame(nullptr);
  CoreTest::Pump();
  Platform::SetDialogHook(nullptr);
  g_notices = nullptr;
  ContactsCore::TearDown();
}

HWND PeoplePages::Open(const std::function<HWND()>& open, const char* ready) {
  HWND frame = open();
  if (!frame) return nullptr;
  CoreTest::PumpUntil([&] { return ViewWindow(frame) && Root(frame).find_first(ready); });
  CoreTest::Pump();
  return frame;
}

HWND PeoplePages::ViewWindow(HWND frame) {
  FindClass find{nullptr};
  EnumChildWindows(frame, &ByClass, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

element PeoplePages::Root(HWND frame) { return element::root_element(ViewWindow(frame)); }

element PeoplePages::Find(HWND frame, const char* selector) { return Root(frame).find_first(selector); }

void PeoplePages::Click(HWND frame, const char* selector) {
  element target = Find(frame, selector);
  ASSERT_TRUE(target) << selector;
  Platform::HtmlDriver::Click(target);
}

void PeoplePages::Command(HWND frame, const char* id) {
  element target = Find(frame, (std::string("[id='") + id + "']").c_str());
  ASSERT_TRUE(target) << id;
  HtmlCommandRecord record{};
  record.window = ViewWindow(frame);
  record.code = HTMLCMD_BUTTON_CLICK;
  const std::wstring wide(id, id + std::strlen(id));
  wcsncpy(record.id, wide.c_str(), HTML_COMMAND_ID_LENGTH - 1);
  record.element = target;
  SendMessageW(record.window, WM_HTMLCOMMAND, HTMLCMD_BUTTON_CLICK, reinterpret_cast<LPARAM>(&record));
}

void PeoplePages::SetValue(HWND frame, const char* name, const std::wstring& text) {
  element field = Find(frame, (std::string("[name='") + name + "']").c_str());
  ASSERT_TRUE(field) << name;
  field.set_value(json::value(text));
}

std::vector<int> PeoplePages::Ids(const NVListCtrl& list) {
  std::vector<int> ids;
  const int count = static_cast<int>(SendMessageW(list.m_hWnd, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageW(list.m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    ids.push_back(static_cast<int>(item.lParam));
  }
  return ids;
}

std::wstring PeoplePages::CellText(const NVListCtrl& list, int row, int column) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(list.m_hWnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

int PeoplePages::Image(const NVListCtrl& list, int row) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  SendMessageW(list.m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage;
}

void PeoplePages::Select(const NVListCtrl& list, const std::vector<int>& ids) {
  const std::vector<int> rows = Ids(list);
  for (size_t row = 0; row < rows.size(); ++row) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    for (int id : ids) state.state = id == rows[row] ? LVIS_SELECTED : state.state;
    SendMessageW(list.m_hWnd, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  }
}

void PeoplePages::StoreFriend(int id, bool online, int status, int roles, double loginTime) {
  ContactsCore::StoreFriend(id);
  DB::tFriend row;
  row.friend_id = id;
  ASSERT_TRUE(LocalDB::Instance().Find(row));
  row.online = online;
  row.status = static_cast<int16_t>(status);
  row.roles = roles;
  row.login_time = loginTime;
  LocalDB::Instance().Update(row);
}

}  // namespace PeopleTest

#include "PanelFixture.h"

#include <cwchar>

#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/ui/main/MainView.h"
#include "support/TestSupport.h"

namespace PanelTest {

using htmlayout::dom::element;

PanelHost::PanelHost() {
  Create(nullptr, RECT{0, 0, 300, 600});
  tabs.Create(m_hWnd, RECT{0, 0, 300, 600});
}

PanelHost::~PanelHost() {
  if (IsWindow()) DestroyWindow();
}

BOOL PanelHost::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD) {
  if (message == WM_CREATE) Tessel::Instance()->RegisterFrame(window);
  if (message == WM_DESTROY) Tessel::Instance()->UnregisterFrame(window);
  const bool event = (message >= 7001 && message <= 7302) || (message >= 8601 && message <= 8726);
  if (!event || !tabs.m_hWnd) return FALSE;
  return tabs.ProcessWindowMessage(tabs.m_hWnd, message, wParam, lParam, result, 0);
}

// The main window is closed first: its own trees would claim the events the panel under test is
// offered, ahead of it.
void PanelFixture::SetUp() {
  ContactsCore::SetUp();
  core_->CloseFrame(core_->QueryFrame(CMainView::kFrameKind, 0, 0, nullptr));
  ASSERT_TRUE(CoreTest::PumpUntil([&] { return !core_->QueryFrame(CMainView::kFrameKind, 0, 0, nullptr); }));
  scoped_ = std::make_unique<Platform::ScopedClock>(clock_);
  const LONG ticks = Netlib::TaskEngine::Instance().Ticks();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return Netlib::TaskEngine::Instance().Ticks() > ticks; }));
}

// The system clock first, so the engine's timer lets the cancelled reloads go as it would.
void PanelFixture::TearDown() {
  scoped_.reset();
  host_.reset();
  CoreTest::Pump();
  ContactsCore::TearDown();
}

void PanelFixture::OpenPanel() {
  host_ = std::make_unique<PanelHost>();
  ASSERT_TRUE(CoreTest::PumpUntil([&] {
    return Friends().GetRoot().is_valid() && Recent().GetRoot().is_valid() && Departments().GetRoot().is_valid() &&
           Groups().GetRoot().is_valid();
  }));
}

void PanelFixture::Tick() {
  const LONG ticks = Netlib::TaskEngine::Instance().Ticks();
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    CoreTest::Pump();
    if (Netlib::TaskEngine::Instance().Ticks() > ticks) return true;
    clock_.Advance(20);
    return false;
  }));
}

int PanelFixture::Offer(SmartData::IData& event) {
  int32_t handled = 0;
  LRESULT result = 0;
  host_->ProcessWindowMessage(host_->m_hWnd, static_cast<UINT>(event.GetType()), reinterpret_cast<WPARAM>(&event),
                              reinterpret_cast<LPARAM>(&handled), result, 0);
  return handled;
}

std::vector<int> PanelFixture::RowIds(const element& under) {
  std::vector<int> ids;
  for (const element& row : under.find_all("option[member_id]")) ids.push_back(row.get_attribute_int("member_id"));
  return ids;
}

element PanelFixture::Tree(htmlayout::CHTMLViewBase& view) {
  return view.GetRootElement().find_first("widget[type=select]");
}

element PanelFixture::ById(htmlayout::CHTMLViewBase& view, const char* id) {
  return view.GetRootElement().find_first("[id='%s']", id);
}

LRESULT PanelFixture::Command(htmlayout::CHTMLViewBase& view, int kind, const element& el) {
  HtmlCommandRecord record{};
  record.window = view.m_hWnd;
  record.code = kind;
  const std::wstring id = el.attribute("id");
  wcsncpy(record.id, id.c_str(), HTML_COMMAND_ID_LENGTH - 1);
  record.element = el;
  return SendMessageW(view.m_hWnd, WM_HTMLCOMMAND, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&record));
}

void PanelFixture::Check(const element& row) { element(row).set_state(STATE_CHECKED, 0, false); }

DB::tFriend PanelFixture::Friend(int id, const std::wstring& fullname, const std::wstring& cataname) {
  DB::tFriend f;
  f.friend_id = id;
  f.email = L"u" + std::to_wstring(id) + L"@mail";
  f.fullname = fullname;
  f.cataname = cataname;
  return f;
}

void PanelFixture::Store(DB::tFriend row) { LocalDB::Instance().Insert(row); }

void PanelFixture::StoreDepartment(int id, int parent, const std::wstring& name) {
  DB::tDepartment d;
  d.department_id = id;
  d.parent_id = parent;
  d.department_name = name;
  LocalDB::Instance().Insert(d);
}

void PanelFixture::StoreMember(int department, int user, const std::wstring& username, bool online) {
  DB::tDepartmentMember m;
  m.department_id = department;
  m.user_id = user;
  m.username = username;
  m.fullname = L"Full " + username;
  m.email = username + L"@org";
  m.online = online;
  LocalDB::Instance().Insert(m);
}

}  // namespace PanelTest

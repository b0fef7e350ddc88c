#include "EventsFixture.h"

#include "Tessel/core/events/UiEvents.h"
#include "Tessel/net/msgr/MsgrMessages.h"

namespace EventsTest {

ConversationFrame::ConversationFrame(int kind, int key) : kind_(kind), key_(key) {
  Create(nullptr, RECT{0, 0, 10, 10});
}

ConversationFrame::~ConversationFrame() {
  if (IsWindow()) DestroyWindow();
}

BOOL ConversationFrame::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                             LRESULT& result, DWORD) {
  if (message == WM_CREATE) Tessel::Instance()->RegisterFrame(window);
  if (message == WM_DESTROY) Tessel::Instance()->UnregisterFrame(window);
  auto* answer = reinterpret_cast<int*>(lParam);
  const auto* data = reinterpret_cast<const SmartData::IData*>(wParam);
  if (!data) return FALSE;
  if (const auto* query = dynamic_cast<const UI::QueryFrameT<UI::UiData>*>(data)) {
    const bool mine = query->kind == kind_ && (query->key <= 0 || query->key == key_);
    if (answer) *answer = mine ? 1 : 0;
    result = mine ? reinterpret_cast<LRESULT>(window) : 0;
    return TRUE;
  }
  if (const auto* chat = dynamic_cast<const MSGR::ChatMessageT<MSGR::MsgrData>*>(data)) bodies.push_back(chat->body);
  if (const auto* group = dynamic_cast<const MSGR::GroupMessageT<MSGR::MsgrData>*>(data)) bodies.push_back(group->body);
  return FALSE;
}

void EventsFixture::SetUp() {
  ModuleFixture::SetUp();
  // The login's own record makes the user the logged-in one.
  ROOT::GetUser3T<ROOT::RootData> user;
  user.user_id = kSelf;
  core_->SetClientState(Tessel::kLoggingIn);
  int answer = 0;
  core_->PerformData(window_, &user, &answer);
  CoreTest::Pump();
  ASSERT_EQ(core_->GetUserId(), kSelf);
  // The reload that follows a login without directory servers fails and closes the database.
  static int users = 1900;
  if (!LocalDB::Instance().Started()) LocalDB::Instance().Startup(++users);
  log_.Clear();
  frame_.deliveries.clear();
}

void EventsFixture::TearDown() {
  core_->SetClientState(Tessel::kOffline);
  ModuleFixture::TearDown();
}

int EventsFixture::Deliver(SmartData::IData& record, int state) {
  core_->SetClientState(state);
  int answer = 0;
  core_->PerformData(window_, &record, &answer);
  return answer;
}

}  // namespace EventsTest

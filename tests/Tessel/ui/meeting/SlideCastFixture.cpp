#include "SlideCastFixture.h"

#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/managers/CommonMgr.h"

namespace SlideCastTest {

void Fixture::SetUp() {
  MeetWindowTest::Fixture::SetUp();
  transportKind_ = core_->GetTransportKind();
  AddEntry(L"CAST", castServer_.Address());
  AddEntry(L"TRAN", relay_.Address());
  ASSERT_TRUE(Open(MeetRoles::kPublic, MeetRoles::kMaster));
  Join(kSelf, 4, {{kSelf, MeetRoles::kMaster}, {kAnn, MeetRoles::kMember}});
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"SlideCastTestWindow";
    return RegisterClassW(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  window_ = CreateWindowExW(0, L"SlideCastTestWindow", L"slide", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                            nullptr, nullptr);
  ASSERT_TRUE(window_);
}

void Fixture::TearDown() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  core_->SetTransportKind(transportKind_);
  MeetWindowTest::Fixture::TearDown();
}

void Fixture::AddEntry(const wchar_t* type, const Netlib::SocketAddress& address) {
  DB::tEntry entry;
  entry.entry_type = type;
  entry.server_id = 1;
  entry.entry_addr = address;
  LocalDB::Instance().Insert(entry);
}

void Fixture::RemoveEntries(const wchar_t* type) {
  for (DB::tEntry& entry : CommonMgr::Instance()->funcDB_GetEntrysByType(type)) LocalDB::Instance().Delete(entry);
}

void Fixture::SetTransportKind(int kind) { core_->SetTransportKind(kind); }

bool Fixture::WaitForMembers(int session, size_t members) {
  return CoreTest::PumpUntil([&] { return castServer_.Members(static_cast<uint32_t>(session)) == members; });
}

}  // namespace SlideCastTest

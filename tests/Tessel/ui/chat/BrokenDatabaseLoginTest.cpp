// A login whose database file was cut short goes on: the file is kept aside, the person is told
// which one, and the history comes back from the directory into a new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChatProbe.h"
#include "DeliveryFixture.h"
#include "Common/OleDate.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/db/LocalDB.h"
#include "support/TestSupport.h"

namespace ChatTest {
namespace {

std::vector<std::wstring> g_popups;

HWND KeepPopup(const wchar_t* content, const wchar_t*, const wchar_t*, int) {
  g_popups.push_back(content ? content : L"");
  return nullptr;
}

class BrokenDatabaseLogin : public DeliveryRoad {
 protected:
  void SetUp() override {
    DeliveryRoad::SetUp();
    if (HasFatalFailure()) return;
    AddServerEntries();
    FrameOpeners::RegisterPopup(&KeepPopup);
    g_popups.clear();
    for (int i = 0; i < 3; ++i) {
      ROOT::MessageT<SmartData::IData> m;
      m.msg_tp = 3;
      m.from_id = bobId_;
      m.to_id = annId_;
      m.context = L"<text id=\"kept-" + std::to_wstring(i) + L"\"><![CDATA[kept " + std::to_wstring(i) + L"]]></text>";
      m.msg_time = NowAsOleDate();
      directory_.AddMessage(m);
    }
  }
  std::string File() const {
    const std::string id = std::to_string(annId_);
    return TestEnv::Root() + "/home/Documents/Quarne/" + id + "/" + id + ".fdb";
  }
};

TEST_F(BrokenDatabaseLogin, ATruncatedFileIsKeptAsideAndTheLoginFetchesTheHistoryAgain) {
  ASSERT_TRUE(LogInThenStopTheClock());
  ASSERT_TRUE(Within([&] { return StoredWithBob() == 3; }, 30000));
  WhileClockMoves([&] {
    core_->Logoff(true);
    CoreTest::Pump();
  });
  Platform::SetClock(nullptr);
  std::filesystem::resize_file(File(), 20000);

  ASSERT_TRUE(LogIn());
  UseManualClock();
  const std::wstring aside = LocalDB::Instance().SetAside();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(aside.find(Platform::Utf8ToWide(File()) + L".broken-"), 0u);
  EXPECT_EQ(std::filesystem::file_size(Platform::WideToUtf8(aside)), 20000u);
  ASSERT_EQ(g_popups.size(), 1u);
  EXPECT_NE(g_popups[0].find(aside), std::wstring::npos) << "the person is told which file was kept";
  EXPECT_TRUE(Within([&] { return StoredWithBob() == 3; }, 30000));
}

}  // namespace
}  // namespace ChatTest

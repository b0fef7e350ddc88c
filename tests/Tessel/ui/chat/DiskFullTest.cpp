// A received chat is not lost for want of disk: while the disk is full it stays in the
// conversation and in a journal beside the database, the user is told once, and it is stored as
// soon as there is room, or at the next login. A first login on a full disk leaves no half-made
// database behind. Ann's Documents folder is a small file system of the test's own (a tmpfs in a
// mount namespace of this program), filled and emptied as the test goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ChatProbe.h"
#include "Common/LanguageTable.h"
#include "DeliveryFixture.h"
#include "SmallDisk.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/managers/CommonMgr.h"
#include "support/TestSupport.h"

namespace ChatTest {
namespace {

std::string g_noMount;  // why there is no small file system, when there is none

// Before any test (and any thread): the Documents folder becomes a 16 MiB tmpfs that only this
// program sees.
class SmallDocuments : public ::testing::Environment {
 public:
  void SetUp() override { g_noMount = SmallDisk::Mount(TestEnv::Root() + "/home/Documents", 16); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new SmallDocuments);

std::vector<std::wstring> g_popups;

HWND KeepPopup(const wchar_t* content, const wchar_t*, const wchar_t*, int) {
  g_popups.push_back(content ? content : L"");
  return nullptr;
}

class DiskFullReceive : public DeliveryRoad {
 protected:
  void SetUp() override {
    if (!g_noMount.empty()) GTEST_SKIP() << g_noMount;
    DeliveryRoad::SetUp();
    if (HasFatalFailure()) return;
    AddServerEntries();
    FrameOpeners::RegisterPopup(&KeepPopup);
    g_popups.clear();
  }
  void TearDown() override {
    MakeRoom();
    DeliveryRoad::TearDown();
  }
  static std::string Filler() { return TestEnv::Root() + "/home/Documents/filler"; }
  // Takes every free block of the file system.
  static void FillTheDisk() { EXPECT_LT(SmallDisk::Fill(Filler()), 4096u); }
  static void MakeRoom() { std::remove(Filler().c_str()); }
  // Fills the disk, then sends chats from `next` on until the database, out of its own free room
  // too, refuses one; the number of the next chat.
  int FillUntilRefused(int next) {
    FillTheDisk();
    const int limit = next + 500;
    while (CommonMgr::Instance()->KeptMessages() == 0 && next < limit) {
      BobSaysMany(next, 10);
      next += 10;
      const size_t arrived = static_cast<size_t>(next);
      if (!Within([&] { return StoredWithBob() + CommonMgr::Instance()->KeptMessages() >= arrived; }, 60000)) break;
    }
    return next;
  }
  // Long ones, so that the database must grow for them before long.
  void BobSaysMany(int first, int count) {
    for (int i = first; i < first + count; ++i) {
      std::wstring text = L"chat " + std::to_wstring(i) + L" ";
      for (unsigned n = 0, x = 2654435761u * (i + 1); n < 900; ++n, x = x * 1103515245u + 12345u) text += L'a' + (x >> 16) % 26;
      BobSays(text);
      if (i % 20 == 19) {
        ASSERT_TRUE(Advance(200));
      }
    }
  }
  size_t DiskFullNotices() const {
    const std::wstring head = GetLanguageTable().GetText(L"ERROR_DISKFULL_MESSAGES").substr(0, 20);
    size_t n = 0;
    for (const std::wstring& text : g_popups) n += text.compare(0, head.size(), head) == 0 ? 1 : 0;
    return n;
  }
  // The stored messages with bob, each message id once.
  size_t DistinctStored() const {
    if (!LocalDB::Instance().Started()) return 0;
    std::set<std::wstring> ids;
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    st->Execute("select msg_id from tMessage where peer_id = " + std::to_string(bobId_));
    while (st->Fetch()) {
      std::string id;
      st->Get(1, id);
      ids.insert(Platform::Utf8ToWide(id));
    }
    return ids.size();
  }
};

TEST_F(DiskFullReceive, ThreeHundredChatsFilledMidwayAreAllStoredOnceThereIsRoomAgain) {
  ASSERT_TRUE(LogInThenStopTheClock());
  StartBob();
  BobSaysMany(0, 50);
  ASSERT_TRUE(Within([&] { return StoredWithBob() == 50; }, 60000));

  const int refusedFrom = FillUntilRefused(50);
  ASSERT_LT(refusedFrom, 300) << "the database found room for all";
  BobSaysMany(refusedFrom, 300 - refusedFrom);
  ASSERT_TRUE(Within([&] { return StoredWithBob() + CommonMgr::Instance()->KeptMessages() == 300; }, 60000));
  EXPECT_GT(CommonMgr::Instance()->KeptMessages(), 0u);
  HWND chat = core_->QueryFrame(1002, bobId_, 0, nullptr);
  ASSERT_TRUE(chat);
  EXPECT_EQ(Items(chat).size(), 300u) << "shown all the same";
  EXPECT_EQ(DiskFullNotices(), 1u) << "told once";

  // Room again: the half-minute retry stores what waited, each once.
  MakeRoom();
  EXPECT_TRUE(Within([&] { return StoredWithBob() == 300; }, CommonMgr::kRetryKeptMs + 5000));
  EXPECT_EQ(DistinctStored(), 300u);
  EXPECT_EQ(CommonMgr::Instance()->KeptMessages(), 0u);
  EXPECT_EQ(DiskFullNotices(), 1u);
}

TEST_F(DiskFullReceive, WhatWaitedWhenTheClientWentIsStoredAtTheNextLogin) {
  ASSERT_TRUE(LogInThenStopTheClock());
  StartBob();
  const int refusedFrom = FillUntilRefused(0);
  BobSaysMany(refusedFrom, 10);
  const size_t total = static_cast<size_t>(refusedFrom) + 10;
  ASSERT_TRUE(Within([&] { return StoredWithBob() + CommonMgr::Instance()->KeptMessages() == total; }, 60000));
  const size_t kept = CommonMgr::Instance()->KeptMessages();
  ASSERT_GT(kept, 0u);
  WhileClockMoves([&] {
    core_->Logoff(true);
    CoreTest::Pump();
  });
  MakeRoom();
  Platform::SetClock(nullptr);
  ASSERT_TRUE(LogIn());
  UseManualClock();
  EXPECT_EQ(StoredWithBob(), total);
  EXPECT_EQ(DistinctStored(), total);
  EXPECT_EQ(CommonMgr::Instance()->KeptMessages(), 0u);
}

TEST_F(DiskFullReceive, AFirstLoginOnAFullDiskLeavesNoHalfMadeDatabase) {
  FillTheDisk();
  ASSERT_TRUE(core_->Login(LoginCredential{L"ann", L"pw-ann"}, L""));
  EXPECT_TRUE(CoreTest::PumpUntil([&] { return WentOfflineWith(5); })) << "no database to open";
  const std::string id = std::to_string(annId_);
  EXPECT_FALSE(std::filesystem::exists(TestEnv::Root() + "/home/Documents/Quarne/" + id + "/" + id + ".fdb"));
  MakeRoom();
  EXPECT_TRUE(LogIn());
}

}  // namespace
}  // namespace ChatTest

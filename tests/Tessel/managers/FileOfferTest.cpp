// Offering a file: the checks before a transfer and the order the file-transfer window gets.
#include <gtest/gtest.h>

#include <filesystem>

#include "MeetMgrFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/ui/chat/FileView.h"
#include "support/TestSupport.h"

namespace {

const int kSequence = ROOT::SequenceT<ROOT::RootData>::kType;

class FileOffer : public MeetMgrFixture {
 protected:
  // A sparse file of that size.
  static std::wstring FileOf(uintmax_t size, const char* name) {
    const std::string path = TestEnv::Root() + "/" + name;
    TestEnv::WriteFile(path, "");
    std::filesystem::resize_file(path, size);
    return Platform::Utf8ToWide(path);
  }
  static void StoreFriend(int id, bool online) {
    DB::tFriend row;
    row.friend_id = id;
    row.fullname = L"Ann";
    row.online = online;
    LocalDB::Instance().Insert(row);
  }
  static MsgrMgr& Msgr() { return *MsgrMgr::Instance(); }
};

TEST_F(FileOffer, AFileOfExactly512MiBIsOfferedAndOneByteMoreIsRefused) {
  directory.AddEntry(L"STUN", L"127.0.0.1:3478", 9);
  LogIn(L"lin");
  ASSERT_TRUE(CoreTest::PumpUntil([] { return Scalar("select count(*) from tEntry") == 1; }));
  StoreFriend(7, true);
  const std::wstring largest = FileOf(536870912, "largest.bin");
  ASSERT_TRUE(Msgr().funcMsgr_SendFile(7, largest.c_str()));
  EXPECT_EQ(directory.Requests(kSequence), 1);
  HWND window = core_->QueryFrame(CFileView::kFrameKind, 7, 1, nullptr);
  ASSERT_TRUE(window);
  EXPECT_TRUE(TakeNotices().empty());
  DestroyWindow(window);

  const std::wstring tooLarge = FileOf(536870913, "toolarge.bin");
  EXPECT_FALSE(Msgr().funcMsgr_SendFile(7, tooLarge.c_str()));
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"ERROR_FILE_TOOLARGE")});
  EXPECT_EQ(directory.Requests(kSequence), 1);
}

TEST_F(FileOffer, AnOfflineFriendAnEmptyFileOrNoRelayStopBeforeAnyRequest) {
  LogIn(L"lin");
  StoreFriend(7, false);
  const std::wstring file = FileOf(10, "small.bin");
  EXPECT_FALSE(Msgr().funcMsgr_SendFile(7, file.c_str()));
  EXPECT_EQ(TakeNotices(), std::vector<std::wstring>{Text(L"ERROR_PEEROFFLINE")});

  const std::wstring empty = FileOf(0, "empty.bin");
  EXPECT_FALSE(Msgr().funcMsgr_SendFile(4, empty.c_str()));
  EXPECT_FALSE(Msgr().funcMsgr_SendFile(4, L"/nowhere/at/all.bin"));
  EXPECT_EQ(TakeNotices(), (std::vector<std::wstring>{Text(L"ERROR_FILE_EMPTY"), Text(L"ERROR_FILE_EMPTY")}));
  EXPECT_FALSE(Msgr().funcMsgr_SendFile(4, nullptr));

  // No "STUN" entry: refused without asking the directory for a link.
  EXPECT_FALSE(Msgr().funcMsgr_SendFile(4, file.c_str()));
  EXPECT_TRUE(TakeNotices().empty());
  EXPECT_EQ(directory.Requests(kSequence), 0);
}

}  // namespace

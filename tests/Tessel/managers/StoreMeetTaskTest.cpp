// The meeting context store task against the directory test server.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Common/Paths.h"
#include "MeetMgrFixture.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/managers/CTask_StoreMeet.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "support/TestSupport.h"

namespace {

typedef Netlib::TaskImpl<CTask_StoreMeet, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> StoreTask;
const int kStore = ROOT::StoreMeetContextT<ROOT::RootData>::kType;

class StoreMeetTask : public MeetMgrFixture {
 protected:
  void SetUp() override {
    MeetMgrFixture::SetUp();
    LogIn(L"lin");
    temp_ = Platform::WideToUtf8(GetUserDataFolder(kOwnId, L"Temp"));
  }
  // A directory request polls for its reply with Sleep, and the engine's timer waits, on the
  // manual clock: it moves on its own while the engine stops, and the system clock is back after.
  void TearDown() override {
    if (!scoped_) return MeetMgrFixture::TearDown();
    std::atomic<bool> stopped{false};
    std::thread mover([&] {
      while (!stopped) {
        clock_.Advance(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    MeetMgrFixture::TearDown();
    stopped = true;
    mover.join();
    scoped_.reset();
  }
  // Puts the engine's timer on the manual clock: the wait it began on the system clock ends
  // first, and every later one is on the manual clock.
  void UseManualClock() {
    scoped_ = std::make_unique<Platform::ScopedClock>(clock_);
    const LONG ticks = Engine().Ticks();
    ASSERT_TRUE(TestEnv::WaitFor([&] { return Engine().Ticks() > ticks; }));
  }
  // Moves the clock in small steps until the engine's timer has made one more pass. Steps made
  // before the timer fixed its next deadline do not count for it, and it needs a whole second of
  // steps for a pass, so it makes exactly one. Requests left over from the login that poll for
  // their replies on this clock move along too.
  void Tick() {
    const LONG ticks = Engine().Ticks();
    ASSERT_TRUE(TestEnv::WaitFor([&] {
      if (Engine().Ticks() > ticks) return true;
      clock_.Advance(20);
      return false;
    }));
  }
  static Netlib::TaskEngine& Engine() { return Netlib::TaskEngine::Instance(); }

  std::string temp_;
  Platform::ManualClock clock_{Platform::GetClock().NowMs()};
  std::unique_ptr<Platform::ScopedClock> scoped_;
};

// The names and contents of a zip archive's entries, read from its local headers.
std::vector<std::pair<std::string, std::string>> Entries(const std::string& zip) {
  std::vector<std::pair<std::string, std::string>> entries;
  size_t at = 0;
  auto u16 = [&](size_t p) { return static_cast<uint8_t>(zip[p]) | static_cast<uint8_t>(zip[p + 1]) << 8; };
  auto u32 = [&](size_t p) { return static_cast<uint32_t>(u16(p)) | static_cast<uint32_t>(u16(p + 2)) << 16; };
  while (at + 30 <= zip.size() && u32(at) == 0x04034b50) {
    const uint32_t packed = u32(at + 18), size = u32(at + 22);
    const size_t nameLength = u16(at + 26), extra = u16(at + 28);
    const std::string name = zip.substr(at + 30, nameLength);
    std::string data(size, '\0');
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + at + 30 + nameLength + extra));
    z.avail_in = packed;
    z.next_out = reinterpret_cast<Bytef*>(data.data());
    z.avail_out = size;
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
    entries.emplace_back(name, data);
    at += 30 + nameLength + extra + packed;
  }
  return entries;
}

TEST_F(StoreMeetTask, TheContextFolderIsZippedAndTheArchiveSentAsItIs) {
  TestEnv::WriteFile(temp_ + "local_context/51/board.xml", "<board/>");
  TestEnv::WriteFile(temp_ + "local_context/51/pages/p1.txt", std::string(5000, 'a'));
  TestEnv::WriteFile(temp_ + "cache/51/video.tmp", "x");
  CTask_StoreMeet::Start(51, 0);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return directory.Requests(kStore) == 1; }));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return !directory.StoredContext(51).empty(); }));
  const std::string archive = TestEnv::ReadFile(temp_ + "local_context/51.zip");
  const std::vector<uint8_t> stored = directory.StoredContext(51);
  EXPECT_EQ(std::string(stored.begin(), stored.end()), archive);
  auto entries = Entries(archive);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{{"board.xml", "<board/>"},
                                                                        {"pages/p1.txt", std::string(5000, 'a')}}));
  EXPECT_FALSE(TestEnv::FileExists(temp_ + "cache/51"));
  EXPECT_TRUE(TestEnv::FileExists(temp_ + "local_context/51/board.xml"));
}

TEST_F(StoreMeetTask, WithoutAContextFolderNothingIsSentButTheCacheGoes) {
  TestEnv::WriteFile(temp_ + "cache/52/a.tmp", "x");
  auto* task = new StoreTask(nullptr, 52);
  task->AddRef();
  EXPECT_FALSE(task->SaveContext());
  task->DoComplete();
  task->Release();
  EXPECT_EQ(directory.Requests(kStore), 0);
  EXPECT_FALSE(TestEnv::FileExists(temp_ + "cache/52"));
}

TEST_F(StoreMeetTask, AClosedMeetingThatAsksForItStartsTheTaskThreeSecondsLater) {
  TestEnv::WriteFile(temp_ + "local_context/53/a.txt", "a");
  UseManualClock();
  MeetMgr::MeetClosed closed;
  closed.meet_id = 53;
  closed.kind = 1;
  Meet().OnUiData_MeetClosed(closed);  // no store byte: no task
  closed.store_context = true;
  Meet().OnUiData_MeetClosed(closed);
  EXPECT_EQ(TakeNotices(), (std::vector<std::wstring>{Text(L"MSG_MEET_CLOSE"), Text(L"MSG_MEET_CLOSE")}));
  Tick();
  Tick();
  EXPECT_EQ(directory.Requests(kStore), 0);
  Tick();
  ASSERT_TRUE(TestEnv::WaitFor([&] { return !directory.StoredContext(53).empty(); }));
  EXPECT_EQ(directory.Requests(kStore), 1);
}

}  // namespace

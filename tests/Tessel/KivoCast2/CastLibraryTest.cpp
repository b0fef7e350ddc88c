#include "Tessel/KivoCast2/KivoCast2.h"

#include <dirent.h>

#include "CastFixture.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/meeting/MeetLinkFixture.h"

using namespace CastTest;
using MeetLinkTest::ReceiveFrom;

namespace {

int ThreadsOfProcess() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks))
      if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
  }
  return count;
}

// The library as the client binds it: by ordinal.
class CastLibrary : public SocketTest::SocketsFixture {
 protected:
  void SetUp() override {
    SocketsFixture::SetUp();
    module_ = LoadLibraryA((TestEnv::BinDir() + "/libKivoCast2.so").c_str());
    ASSERT_NE(module_, nullptr);
    init_ = Bind<decltype(&KivoCast2_Init)>(1);
    release_ = Bind<decltype(&KivoCast2_Release)>(2);
    create_ = Bind<decltype(&KivoCast2_CreateSession)>(3);
    destroy_ = Bind<decltype(&KivoCast2_DestroySession)>(4);
    captureWindow_ = Bind<decltype(&KivoCast2_CaptureWindow)>(5);
    play_ = Bind<decltype(&KivoCast2_PlaySession)>(8);
    server_ = MeetLinkTest::Udp(&serverAddress_);
    peers_.push_back(server_);
  }
  void TearDown() override {
    FreeLibrary(module_);
    SocketsFixture::TearDown();
  }
  template <class F>
  F Bind(int ordinal) {
    FARPROC proc = GetProcAddress(module_, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal)));
    return reinterpret_cast<F>(reinterpret_cast<void*>(proc));
  }
  BOOL Create(uint32_t session) {
    return create_(1001, session, serverAddress_.NetAddress(), serverAddress_.NetPort(), 0, 0);
  }
  std::string Pending() {
    char bytes[64];
    const int got = recvfrom(server_, bytes, sizeof bytes, 0, nullptr, nullptr);
    return got > 0 ? std::string(bytes, static_cast<size_t>(got)) : std::string();
  }

  HMODULE module_ = nullptr;
  decltype(&KivoCast2_Init) init_ = nullptr;
  decltype(&KivoCast2_Release) release_ = nullptr;
  decltype(&KivoCast2_CreateSession) create_ = nullptr;
  decltype(&KivoCast2_DestroySession) destroy_ = nullptr;
  decltype(&KivoCast2_CaptureWindow) captureWindow_ = nullptr;
  decltype(&KivoCast2_PlaySession) play_ = nullptr;
  SOCKET server_ = INVALID_SOCKET;
  Netlib::SocketAddress serverAddress_;
};

TEST_F(CastLibrary, EveryExportHasItsOrdinal) {
  const char* names[] = {"KivoCast2_Init",          "KivoCast2_Release",     "KivoCast2_CreateSession",
                         "KivoCast2_DestroySession", "KivoCast2_CaptureWindow", "KivoCast2_CaptureRect",
                         "KivoCast2_CaptureWebcam", "KivoCast2_PlaySession"};
  for (int ordinal = 1; ordinal <= 8; ++ordinal) {
    FARPROC byName = GetProcAddress(module_, names[ordinal - 1]);
    ASSERT_NE(byName, nullptr) << names[ordinal - 1];
    EXPECT_EQ(Bind<FARPROC>(ordinal), byName);
  }
  EXPECT_EQ(Bind<FARPROC>(9), nullptr);
}

TEST_F(CastLibrary, TheLastReleaseEndsTheLibrarysOwnEngineAndTheClientsRunsOn) {
  const int before = ThreadsOfProcess();
  EXPECT_FALSE(Create(77));  // not initialised
  ASSERT_TRUE(init_());
  const int running = ThreadsOfProcess();
  EXPECT_GT(running, before);
  EXPECT_TRUE(init_());  // counted, nothing made
  EXPECT_EQ(ThreadsOfProcess(), running);
  release_();
  EXPECT_TRUE(Create(77));
  release_();
  EXPECT_TRUE(TestEnv::WaitFor([&] { return ThreadsOfProcess() == before; }));
  EXPECT_TRUE(Netlib::TaskEngine::Instance().IsRunning());
  EXPECT_FALSE(Create(77));
}

TEST_F(CastLibrary, AReleaseWithoutInitKeepsTheLibraryDownUntilTheCountIsBackAtOne) {
  release_();
  EXPECT_FALSE(init_());  // the count is back at 0
  EXPECT_FALSE(Create(77));
  EXPECT_TRUE(init_());
  EXPECT_TRUE(Create(77));
  release_();
}

TEST_F(CastLibrary, ASecondCreateOfOneNumberKeepsTheOpenSessionAndUnknownNumbersAreIgnored) {
  ASSERT_TRUE(init_());
  ASSERT_TRUE(Create(77));
  Netlib::SocketAddress first;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Le(ReceiveFrom(server_, &first), 8, 2), 15u);
  EXPECT_TRUE(create_(2002, 77, 0x0100007f, 1, 0, 0));  // the arguments of a second call are ignored
  HWND window = PatternWindow(64, 48);
  EXPECT_EQ(captureWindow_(78, window), 0u);
  EXPECT_EQ(play_(78, window), 0u);
  destroy_(78);
  Sleep(50);
  EXPECT_EQ(Pending(), "");  // no second session joined, nothing left

  destroy_(77);
  Netlib::SocketAddress from;
  const std::string leave = ReceiveFrom(server_, &from);
  EXPECT_EQ(Le(leave, 8, 2), 17u);
  EXPECT_EQ(Le(leave, 16, 4), 1001u);
  EXPECT_EQ(from, first);
  release_();
  DestroyWindow(window);
}

}  // namespace

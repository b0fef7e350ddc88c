#include <dirent.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "PeerProtocol.h"
#include "TestWindow.h"
#include "support/TestSupport.h"

namespace {

// The test's own top-level window and a peer process with one window of its own.
class UserCrossProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    own_ = UserTest::CreateTestWindow(
        [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
          if (m == UserPeer::kPong) pongs_.emplace_back(wp, lp);
          if (m == WM_COPYDATA) {
            const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lp);
            const char* bytes = static_cast<const char*>(copy->lpData);
            echoed_.assign(bytes, bytes + copy->cbData);
            echoOrigin_ = Platform::CurrentMessageOrigin();
            return 1;
          }
          return UserTest::Default(h, m, wp, lp);
        },
        nullptr, 0, L"test", UserPeer::kTestClass);
    ASSERT_TRUE(own_);
    const std::wstring program = Platform::Utf8ToWide(TestEnv::TestBinDir()) + L"/Platform/user/UserWindowPeer";
    process_ = Platform::StartProcess(program, {}, &processId_);
    ASSERT_TRUE(process_);
    ASSERT_TRUE(TestEnv::WaitFor([&] { return (peer_ = FindWindowW(UserPeer::kPeerClass, UserPeer::kPeerTitle)); }));
  }

  void TearDown() override {
    if (process_) {
      TerminateProcess(process_, 0);
      WaitForSingleObject(process_, INFINITE);
      CloseHandle(process_);
    }
    DestroyWindow(own_);
  }

  // Endpoint files of the peer process in the user's runtime folder.
  size_t PeerEndpoints() const {
    const std::string folder = Platform::RuntimeFolder() + "windows";
    const std::string prefix = std::to_string(processId_) + ".";
    size_t count = 0;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr) count += std::string(entry->d_name).rfind(prefix, 0) == 0;
    if (dir) closedir(dir);
    return count;
  }

  HWND own_ = nullptr;
  HWND peer_ = nullptr;
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
  std::vector<std::pair<WPARAM, LPARAM>> pongs_;
  std::vector<char> echoed_;
  Platform::MessageOrigin echoOrigin_{};
};

TEST_F(UserCrossProcess, FindsTheOtherProcessesWindowByClassAndTitle) {
  EXPECT_EQ(FindWindowW(UserPeer::kPeerClass, nullptr), peer_);  // the same handle every time
  EXPECT_EQ(FindWindowW(nullptr, UserPeer::kPeerTitle), peer_);
  EXPECT_EQ(FindWindowW(L"wq-pd classroom", nullptr), peer_);
  EXPECT_EQ(FindWindowW(UserPeer::kPeerClass, L"other title"), nullptr);
  EXPECT_TRUE(IsWindow(peer_));
  DWORD pid = 0;
  GetWindowThreadProcessId(peer_, &pid);
  EXPECT_EQ(pid, processId_);
  wchar_t title[32];
  EXPECT_EQ(GetWindowTextW(peer_, title, 32), 8);
  EXPECT_STREQ(title, UserPeer::kPeerTitle);
  EXPECT_EQ(SendMessageW(peer_, UserPeer::kAdd, 40, 2), 42);
}

TEST_F(UserCrossProcess, APostedMessageReachesTheOtherProcess) {
  ASSERT_TRUE(PostMessageW(peer_, UserPeer::kPing, 1234, -5678));
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return !pongs_.empty();
  }));
  EXPECT_EQ(pongs_.front(), std::make_pair(WPARAM{1234}, LPARAM{-5678}));
  // Parameters that would be addresses mean nothing in another process.
  EXPECT_FALSE(PostMessageW(peer_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x")));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(UserCrossProcess, CopyDataBytesAndResultComeBackIntact) {
  std::vector<char> binary(256), large(1 << 20);
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i);
  std::mt19937 random(5);
  for (char& c : large) c = static_cast<char>(random());
  const std::string path = "/home/user/Documents/deck.png";
  const struct {
    const char* name;
    ULONG_PTR dwData;
    std::vector<char> data;
  } cases[] = {
      {"ANSI path", 1001, std::vector<char>(path.c_str(), path.c_str() + path.size() + 1)},
      {"every byte value, echoed", UserPeer::kEcho, binary},
      {"a megabyte, echoed", UserPeer::kEcho, large},
      {"no data (exit request)", 138, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    echoed_.clear();
    COPYDATASTRUCT copy{c.dwData, static_cast<DWORD>(c.data.size()),
                        c.data.empty() ? nullptr : const_cast<char*>(c.data.data())};
    const LRESULT result = SendMessageW(peer_, WM_COPYDATA, reinterpret_cast<WPARAM>(own_),
                                       reinterpret_cast<LPARAM>(&copy));
    EXPECT_EQ(static_cast<uint32_t>(result), UserPeer::Fingerprint(c.data.data(), c.data.size()));
    if (c.dwData != UserPeer::kEcho) continue;
    // The peer sent the bytes back to this window while this thread waited for its answer.
    EXPECT_TRUE(echoed_ == c.data);
    EXPECT_TRUE(echoOrigin_.otherProcess);
    EXPECT_EQ(echoOrigin_.processId, processId_);
  }
}

TEST_F(UserCrossProcess, TheEndpointOfAKilledProcessIsNotFound) {
  EXPECT_EQ(PeerEndpoints(), 1u);
  ASSERT_TRUE(TerminateProcess(process_, 9));
  ASSERT_EQ(WaitForSingleObject(process_, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(FindWindowW(UserPeer::kPeerClass, UserPeer::kPeerTitle), nullptr);
  EXPECT_EQ(PeerEndpoints(), 0u);  // the search removed what the dead process left
  COPYDATASTRUCT copy{138, 0, nullptr};
  EXPECT_EQ(SendMessageW(peer_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 0);
  EXPECT_FALSE(PostMessageW(peer_, UserPeer::kPing, 0, 0));
  EXPECT_FALSE(IsWindow(peer_));
}

TEST_F(UserCrossProcess, TheEndpointVanishesWithItsWindow) {
  ASSERT_TRUE(PostMessageW(peer_, UserPeer::kCloseWindow, 0, 0));
  ASSERT_TRUE(TestEnv::WaitFor([&] { return !IsWindow(peer_); }));
  EXPECT_EQ(WaitForSingleObject(process_, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // the process still runs
  EXPECT_EQ(FindWindowW(UserPeer::kPeerClass, nullptr), nullptr);
  EXPECT_EQ(PeerEndpoints(), 0u);
}

}  // namespace

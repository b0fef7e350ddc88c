// The loader's run in this process: a link to a client window of the test's own, a client it
// starts (a stand-in that records its arguments), no client program at all, and the options.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/KivoLoader/KivoLoader.h"
#include "Tessel/KivoLoader/LoaderErrors.h"
#include "Tessel/db/RecordedLog.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

// The client's hidden window as the loader finds it: what WM_COPYDATA brings, kept.
class ClientEndpoint : public ATL::CWindowImpl<ClientEndpoint, ATL::CWindow, ATL::CWinTraits<0, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"__Tessel__", 0, COLOR_WINDOW + 1)
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD) override {
    if (message != WM_COPYDATA) return FALSE;
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    kinds.push_back(copy->dwData);
    blocks.emplace_back(static_cast<const char*>(copy->lpData), copy->cbData);
    result = 1;
    return TRUE;
  }
  std::vector<ULONG_PTR> kinds;
  std::vector<std::string> blocks;
};

class UrlLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(log_.Loaded());
    folder_ = TestEnv::Root() + "/loader-" + std::to_string(++made_) + "/";
    fs::create_directories(folder_);
    Platform::SetModuleFolder(W(folder_));
  }
  void TearDown() override { Platform::SetModuleFolder(L""); }

  // A client program beside the loader that records how it was started.
  void InstallClient() {
    fs::copy_file(TestEnv::TestBinDir() + "/support/RecordArguments", folder_ + "Tessel",
                  fs::copy_options::overwrite_existing);
  }
  static std::string Starts() { return TestEnv::ReadFile(TestEnv::Root() + "/home/Tessel-arguments.txt"); }
  size_t Logged(const wchar_t* function, const std::wstring& part) const { return log_.Find(function, part).size(); }
  std::wstring LogText() const {
    std::wstring all;
    for (const auto& record : log_.Records()) all += record.function + L" " + record.text + L"\n";
    return all;
  }

  RecordedLog log_;
  std::string folder_;
  static int made_;
};

int UrlLoader::made_ = 0;

TEST_F(UrlLoader, ALinkReachesTheRunningClientAsItsBlock) {
  ClientEndpoint client;
  ASSERT_TRUE(client.Create(nullptr, RECT{0, 0, 0, 0}, L"__Tessel__"));
  EXPECT_EQ(KivoLoader::Run(L"kivo:join?room=12&User=Ab"), KivoLoader::kOk);
  EXPECT_EQ(KivoLoader::Run(L"KIVO:open"), KivoLoader::kOk);
  ASSERT_EQ(client.blocks.size(), 2u);
  EXPECT_EQ(client.kinds[0], 137u);
  EXPECT_EQ(client.blocks[0], std::string("join\0room\0" "12\0user\0ab\0", 21));
  EXPECT_EQ(client.blocks[1], std::string("open\0", 5));
  EXPECT_TRUE(Starts().empty());

  // Refused before anything is sent: the log says why, and shows no value.
  EXPECT_EQ(KivoLoader::Run(L"kivo:a?x=1#^#y=2"), KivoLoader::kInvalidParam);
  EXPECT_EQ(KivoLoader::Run(L"wk:open?id=5"), KivoLoader::kInvalidParam);
  EXPECT_EQ(client.blocks.size(), 2u);
  EXPECT_EQ(Logged(L"Run()", L"[Error]: The param input is invalid!---(ErrorCode:-102)"), 1u) << LogText();
  EXPECT_EQ(Logged(L"ParseCmdParam()", L"join?room=***&user=***"), 1u) << LogText();
  EXPECT_EQ(LogText().find(L"ab"), std::wstring::npos) << LogText();
}

TEST_F(UrlLoader, WithoutAClientTheClientStartsOnceWithTheCommandAsOneArgument) {
  InstallClient();
  EXPECT_EQ(KivoLoader::Run(L"kivo:join?room=12&User=Ab"), KivoLoader::kOk);
  ASSERT_TRUE(TestEnv::WaitFor([] { return Starts().find("--") != std::string::npos; }));
  EXPECT_EQ(Starts(), "cmd=join#^#room=12#^#user=ab\n--\n");
  // An empty command line starts the client without one.
  EXPECT_EQ(KivoLoader::Run(L""), KivoLoader::kOk);
  ASSERT_TRUE(TestEnv::WaitFor([] { return Starts().size() > 33; }));
  EXPECT_EQ(Starts(), "cmd=join#^#room=12#^#user=ab\n--\n--\n");
}

TEST_F(UrlLoader, AMissingClientProgramEndsAtOnceWithOneLine) {
  EXPECT_EQ(KivoLoader::Run(L"kivo:join?room=12"), KivoLoader::kFileNotExist);
  EXPECT_EQ(Logged(L"Run()", L"[Error]: Exectue File Not exist---(ErrorCode:-115)"), 1u) << LogText();
  EXPECT_EQ(Logged(L"Run()", L"(ErrorCode:-114)"), 0u) << LogText();
  EXPECT_EQ(KivoLoader::Run(L""), KivoLoader::kFileNotExist);
}

// A client program that cannot be started is tried ten times in a row.
TEST_F(UrlLoader, AClientThatDoesNotStartIsTriedTenTimes) {
  TestEnv::WriteFile(folder_ + "Tessel", "not a program");
  EXPECT_EQ(KivoLoader::Run(L"kivo:open"), KivoLoader::kShellLaunchFailed);
  EXPECT_EQ(Logged(L"Run()", L"[Error]: Shell Launch Pellam client Failed!---(ErrorCode:-114)"),
            static_cast<size_t>(KivoLoader::kStartTries))
      << LogText();
}

TEST_F(UrlLoader, OptionsAreLoggedEachWithItsResult) {
  EXPECT_EQ(KivoLoader::Run(L"-x -Y"), -1);
  EXPECT_EQ(Logged(L"CommandLine()", L"Unsupport Arguments-x"), 1u) << LogText();
  EXPECT_EQ(Logged(L"CommandLine()", L"Unsupport Arguments-y"), 1u) << LogText();
  EXPECT_EQ(Logged(L"Run()", L"(ErrorCode:-102)"), 2u) << LogText();
  EXPECT_EQ(KivoLoader::Run(L"-pwd=s3cret"), -1);
  EXPECT_EQ(Logged(L"CommandLine()", L"Unsupport Arguments-pwd=***"), 1u) << LogText();
  EXPECT_EQ(LogText().find(L"s3cret"), std::wstring::npos) << LogText();
  EXPECT_EQ(KivoLoader::Run(L"hello"), KivoLoader::kInvalidParam);
  EXPECT_EQ(Logged(L"Run()", L"Invalid Param - hello"), 1u) << LogText();
}

// Without KivoCom.dll beside it the loader tells so in a box when registering; a library that
// lacks a function or fails in it gives its own code.
TEST_F(UrlLoader, RegistrationWithoutOrWithABrokenLibrary) {
  std::vector<Platform::DialogRequest> boxes;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) {
    boxes.push_back(request);
    return IDOK;
  });
  EXPECT_EQ(KivoLoader::URLRigister(), KivoLoader::kLoadDllFailed);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, L"Error");
  EXPECT_EQ(boxes[0].text.find(L"LoadLibrary() failed with error "), 0u) << Platform::WideToUtf8(boxes[0].text);
  EXPECT_EQ(KivoLoader::URLUnRigister(), KivoLoader::kLoadDllFailed);
  EXPECT_EQ(boxes.size(), 1u);  // unregistering tells only the log

  fs::copy_file(TestEnv::TestBinDir() + "/Tessel/KivoLoader/libKivoCom.so", folder_ + "libKivoCom.so");
  EXPECT_EQ(KivoLoader::URLRigister(), KivoLoader::kProcAddressNull);
  EXPECT_EQ(KivoLoader::URLUnRigister(), KivoLoader::kRegisterFailed);
  EXPECT_EQ(Logged(L"URLRigister()", L"<-------------URL Protocol Register--------->"), 2u) << LogText();
}

}  // namespace

// The application-list task against a loopback HTTP server serving the list document, and the
// launch task starting a recording companion program from a program folder of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/registry/Registry.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/RecordedLog.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/main/CTask_LoadApp.h"
#include "Tessel/ui/main/CTask_LoadApps.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace {

typedef Netlib::TaskImpl<CTask_LoadApps, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> LoadAppsTask;
typedef Netlib::TaskImpl<CTask_LoadApp, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> LoadAppTask;
typedef UI::AppsT<UI::UiData> Apps;
typedef UI::AppinfoT<SmartData::IData> Appinfo;

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }
std::string N(const std::wstring& text) { return Platform::WideToUtf8(text); }

std::vector<std::vector<Appinfo>>* g_lists = nullptr;

LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != Apps::kType || !g_lists) return DefWindowProcW(window, message, wParam, lParam);
  g_lists->push_back(reinterpret_cast<Apps*>(wParam)->apps);
  return 1;
}

void AddSettings() {
  static const bool added = [] {
    const std::string path = TestEnv::Root() + "/config/Default.cfg";
    TestEnv::WriteFile(path, "<Root><Section value=\"url\"/><Section value=\"im\"/></Root>");
    return GetAppConfig()->AddFile(W(path).c_str(), L"", 0);
  }();
  ASSERT_TRUE(added);
}

class AppTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddSettings();
    Netlib::TaskEngine::Instance().Start(2);
    core_ = Tessel::Instance()->Create();
    ASSERT_NE(core_, nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ListProc;
    wc.lpszClassName = L"AppListRecorder";
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, L"AppListRecorder", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    g_lists = &lists_;
    DeleteFileW(CTask_LoadApps::LocalCopyPath().c_str());
    DeleteFileW((CTask_LoadApps::LocalCopyPath() + L".bad").c_str());
  }
  void TearDown() override {
    g_lists = nullptr;
    if (IsWindow(window_)) DestroyWindow(window_);
    if (IsWindow(core_)) DestroyWindow(core_);
    Pump();
    Netlib::TaskEngine::Instance().Stop();
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  bool PumpUntil(const std::function<bool()>& pred) {
    return TestEnv::WaitFor([&] {
      Pump();
      return pred();
    });
  }
  // Runs the list task on this thread and delivers what it posted.
  void LoadHere(const std::string& url) {
    LoadAppsTask task;
    task.Init(window_, W(url).c_str());
    task.DoComplete();
    Pump();
  }
  void Serve(const std::string& document) {
    TestHttp::Response response;
    response.body = document;
    http_.SetRoute("/usersettings.xml", response);
  }
  size_t ListRequests() const {
    size_t count = 0;
    for (const auto& request : http_.Requests())
      if (request.target.rfind("/usersettings.xml", 0) == 0) ++count;
    return count;
  }

  HWND core_ = nullptr;
  HWND window_ = nullptr;
  std::vector<std::vector<Appinfo>> lists_;
  TestHttp::Server http_;
};

using AppListTask = AppTaskTest;

const char kDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<settings>"
    "<item value=\"apps\"><a command=\"addpage\" url=\"http://x/before\" icon=\"i.png\"/></item>"
    "<Section value=\"apps\"><a command=\"addpage\" url=\"http://x/config\" icon=\"i.png\"/></Section>"
    "<section value=\"misc\"><a command=\"addpage\" url=\"http://x/misc\" icon=\"i.png\"/></section>"
    "<foo value=\"APPS\">"
    "<a command=\"addpage\" hint=\"H\xC3\xA9\" url=\"http://x/page\" icon=\"http://x/i.png\" download=\"http://x/get\"/>"
    "<b command=\"openapp\" url=\"Tool\" hint=\"no icon\"/>"
    "<c command=\"openapp\" url=\"Tool\" icon=\"file:///etc/passwd\"/>"
    "<d command=\"openapp\" url=\"Tool\" icon=\"tool.png\" download=\"file:///tmp/x\"/>"
    "</foo>"
    "<bar value=\"Apps\"><a command=\"popup\" url=\"http://x/p\" icon=\"\"/></bar>"
    "</settings>";

// Scanning starts at the first "section" and takes every later sibling; sections are kept apart
// and an entry the list cannot use leaves no trace.
TEST_F(AppListTask, DeliversEachApplicationSectionFromTheDownloadedDocument) {
  Serve(kDocument);
  auto* task = new LoadAppsTask();
  task->Init(window_, W(http_.Url("/usersettings.xml")).c_str());
  task->Execute(0);
  ASSERT_TRUE(PumpUntil([&] { return lists_.size() == 2; }));
  const std::vector<Appinfo>& foo = lists_[0];
  ASSERT_EQ(foo.size(), 2u);
  EXPECT_EQ(foo[0].command, L"addpage");
  EXPECT_EQ(foo[0].hint, L"H\u00E9");
  EXPECT_EQ(foo[0].url, L"http://x/page");
  EXPECT_EQ(N(foo[0].icon).rfind("http://x/i.png", 0), 0u);
  EXPECT_EQ(N(foo[0].download).rfind("http://x/get", 0), 0u);
  EXPECT_TRUE(foo[0].valid);
  EXPECT_EQ(foo[1].icon, L"tool.png");
  EXPECT_EQ(foo[1].download, L"") << "a download page that is not a web address";
  EXPECT_TRUE(lists_[1].empty()) << "a section without a usable entry still gives its list";
  EXPECT_EQ(ListRequests(), 1u);
}

TEST_F(AppListTask, UsesTheLocalCopyAndFetchesOnlyAMissingOne) {
  const std::string path = N(CTask_LoadApps::LocalCopyPath());
  TestEnv::WriteFile(path, "<r><section value=\"apps\"><a command=\"c\" url=\"u\" icon=\"i\"/></section></r>");
  Serve(kDocument);
  LoadHere(http_.Url("/usersettings.xml"));
  ASSERT_EQ(lists_.size(), 1u);
  EXPECT_EQ(lists_[0].size(), 1u);
  EXPECT_EQ(ListRequests(), 0u) << "an existing copy is parsed with no request";
  TestEnv::WriteFile(path, "");
  lists_.clear();
  LoadHere(http_.Url("/usersettings.xml"));
  EXPECT_EQ(lists_.size(), 2u);
  EXPECT_EQ(ListRequests(), 1u) << "an empty copy counts as missing";
}

TEST_F(AppListTask, LogsWhatItCannotUseAndDeliversNothing) {
  RecordedLog log;
  ASSERT_TRUE(log.Loaded());
  Serve("");
  const std::string url = http_.Url("/usersettings.xml");
  LoadHere(url);
  EXPECT_TRUE(lists_.empty());
  EXPECT_EQ(log.Find(L"CTask_LoadApps::DoComplete()", L"Invalid DATA:" + W(url)).size(), 1u);
  EXPECT_FALSE(TestEnv::FileExists(N(CTask_LoadApps::LocalCopyPath())));

  // An error page is no list, even one that reads as one.
  TestHttp::Response missing;
  missing.status = 404;
  missing.body = kDocument;
  http_.SetRoute("/usersettings.xml", missing);
  LoadHere(url);
  EXPECT_TRUE(lists_.empty());
  EXPECT_FALSE(TestEnv::FileExists(N(CTask_LoadApps::LocalCopyPath())));

  // A broken copy is set aside, so the next run fetches the list again.
  const std::wstring path = CTask_LoadApps::LocalCopyPath();
  TestEnv::WriteFile(N(path), "<r><section value=\"apps\">");
  LoadHere(url);
  EXPECT_TRUE(lists_.empty());
  EXPECT_EQ(log.Find(L"CTask_LoadApps::DoComplete()", L"Invalid DATA:" + path).size(), 1u);
  EXPECT_FALSE(TestEnv::FileExists(N(path)));
  Serve(kDocument);
  LoadHere(url);
  EXPECT_EQ(lists_.size(), 2u);

  GetAppConfig()->SetString(L"url", L"usersettings", L"");
  LoadHere("");
  EXPECT_EQ(log.Find(L"CTask_LoadApps::DoComplete()", L"Invalid URL").size(), 1u);
}

class AppLaunchTask : public AppTaskTest {
 protected:
  void SetUp() override {
    AppTaskTest::SetUp();
    programs_ = TestEnv::Root() + "/programs/";
    TestEnv::WriteFile(programs_ + ".keep", "");
    Platform::SetModuleFolder(W(programs_));
    record_ = TestEnv::Root() + "/companion.log";
    setenv("TESSEL_COMPANION_LOG", record_.c_str(), 1);
    DeleteFileW(W(record_).c_str());
    // The companion programs the client's own settings list.
    GetAppConfig()->SetString(L"config", L"exec_programs", L"Companion; Elsewhere; Missing");
  }
  void TearDown() override {
    GetAppConfig()->SetString(L"config", L"exec_programs", L"");
    Platform::SetModuleFolder(L"");
    AppTaskTest::TearDown();
  }
  // The recording program copied to `path`, runnable.
  static void InstallCompanion(const std::string& path) {
    TestEnv::WriteFile(path, TestEnv::ReadFile(TestEnv::SourceDir() + "/tests/Tessel/ui/main/companion-recorder"));
    chmod(path.c_str(), 0755);
  }
  static boost::shared_ptr<CTask_LoadApp::Command> Login() {
    auto command = boost::make_shared<CTask_LoadApp::Command>();
    command->command = L"dologin";
    for (auto [name, value] : {std::pair{L"user", L"ann@x.org"}, {L"password", L"p&w d"}, {L"domain", L"d"}}) {
      UI::UrlCommandParamT<SmartData::IData> param;
      param.name = name;
      param.value = value;
      command->params.push_back(param);
    }
    return command;
  }
  void Launch(const std::string& program, const std::string& download = "") {
    LoadAppTask task;
    task.Init(W(program).c_str(), W(download).c_str(), Login());
    task.DoComplete();
  }
  std::string Recorded() {
    if (!TestEnv::WaitFor([&] { return TestEnv::FileExists(record_); })) return std::string();
    return TestEnv::ReadFile(record_);
  }
  static void Register(const std::string& name, const std::string& path) {
    HKEY key = nullptr;
    const std::wstring keyName = L"Software\\Quarne\\" + W(name);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring value = W(path);
    RegSetValueExW(key, L"path", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  static std::string OpenLog() { return TestEnv::Root() + "/home/xdg-open.log"; }

  std::string programs_;
  std::string record_;
};

// The password stays off the command line, which every local process can read; the program gets
// the whole text once on its standard input.
TEST_F(AppLaunchTask, StartsTheProgramWithTheLaunchTextAndThePasswordOnItsInput) {
  InstallCompanion(programs_ + "Companion");
  Register("Companion", "/no/such/program");
  Launch("Companion");
  EXPECT_EQ(Recorded(),
            "[kivo:dologin?user=ann%40x.org&domain=d]\n"
            "kivo:dologin?user=ann%40x.org&password=p%26w%20d&domain=d\n");
}

TEST_F(AppLaunchTask, TakesTheRegisteredPathWhenTheProgramIsNotInItsFolder) {
  const std::string elsewhere = TestEnv::Root() + "/elsewhere/companion";
  InstallCompanion(elsewhere);
  Register("Elsewhere", elsewhere);
  Launch("Elsewhere");
  EXPECT_EQ(Recorded().rfind("[kivo:dologin?user=ann%40x.org&domain=d]\n", 0), 0u);
}

TEST_F(AppLaunchTask, RefusesNamesOutsideTheProgramFolderAndOffersTheDownloadPage) {
  InstallCompanion(TestEnv::Root() + "/x");
  InstallCompanion(programs_ + "Unlisted");
  for (const std::string& name : {std::string("../x"), TestEnv::Root() + "/x", std::string("..\\x"), std::string("Unlisted"),
                                  std::string("/bin/sh")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(CTask_LoadApp::ProgramPath(W(name)), L"");
  }
  Launch("../x");
  Launch("Unlisted");
  Launch("Missing", "http://127.0.0.1:9/get?app=1");
  EXPECT_TRUE(TestEnv::WaitFor([&] {
    return TestEnv::FileExists(OpenLog()) &&
           TestEnv::ReadFile(OpenLog()).find("[http://127.0.0.1:9/get?app=1") != std::string::npos;
  })) << (TestEnv::FileExists(OpenLog()) ? TestEnv::ReadFile(OpenLog()) : "no call");
  EXPECT_FALSE(TestEnv::FileExists(record_));
}

TEST_F(AppLaunchTask, WritesTheLaunchText) {
  CTask_LoadApp::Command bare;
  bare.command = L"cmd";
  EXPECT_EQ(CTask_LoadApp::LaunchText(bare, true), L"kivo:cmd?");
  EXPECT_EQ(CTask_LoadApp::LaunchText(*Login(), false), L"kivo:dologin?user=ann%40x.org&domain=d");
}

}  // namespace

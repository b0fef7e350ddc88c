#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Common/Adapters.h"
#include "Common/DomainList.h"
#include "Common/LanguageTable.h"
#include "Common/Paths.h"
#include "Common/UrlEscape.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"
#include "support/TestSupport.h"

namespace {

// Every box asked for, answered with `answer`.
class FrameworkToolsBoxes : public ::testing::Test {
 protected:
  std::vector<Platform::DialogRequest> asked_;
  INT_PTR answer_ = IDOK;
  Platform::ScopedDialogHook hook_{[this](const Platform::DialogRequest& r) {
    asked_.push_back(r);
    return answer_;
  }};
};

TEST_F(FrameworkToolsBoxes, BoxesAreSystemModalAndFallBackToTheDefaultCaption) {
  const std::string table = "<texts><item key=\"MSGBOX_DEFAULTCAPTION\" value=\"Tessel\"/></texts>";
  GetLanguageTable().LoadXml(table.data(), static_cast<int>(table.size()));
  answer_ = IDCANCEL;
  EXPECT_EQ(CTools::MsgBox(nullptr, L"sure?", L"", MB_OKCANCEL), IDCANCEL);
  CTools::ShowMessage(nullptr, L"done", L"Caption");
  CTools::ShowMessage(nullptr, L"done");
  ASSERT_EQ(asked_.size(), 3u);
  EXPECT_EQ(asked_[0].flags, MB_OKCANCEL | MB_SYSTEMMODAL);
  EXPECT_EQ(asked_[0].caption, L"Tessel");
  EXPECT_EQ(asked_[0].text, L"sure?");
  EXPECT_EQ(asked_[1].flags, MB_OK | MB_SYSTEMMODAL);
  EXPECT_EQ(asked_[1].caption, L"Caption");
  EXPECT_EQ(asked_[2].caption, L"Tessel");
}

TEST(FrameworkTools, ClearPrinterFoldersLeavesOnlyWhatIsNotThePrintersOwn) {
  const std::string temp = Platform::WideToUtf8(GetTempFolder());
  const std::string printer = Platform::WideToUtf8(GetTempFolder(L"vaneprint"));
  for (const std::string& file : {printer + "page1.bmp", printer + "job/page2.bmp", temp + "wqpd0001.tmp",
                                  temp + "other.tmp", temp + "keep/wqpd0002.tmp"}) {
    TestEnv::WriteFile(file, "x");
  }
  CTools::ClearPrinterFolders();
  EXPECT_TRUE(TestEnv::FileExists(printer));  // the folder itself stays
  EXPECT_FALSE(TestEnv::FileExists(printer + "page1.bmp"));
  EXPECT_FALSE(TestEnv::FileExists(printer + "job/page2.bmp"));
  EXPECT_FALSE(TestEnv::FileExists(temp + "wqpd0001.tmp"));
  EXPECT_TRUE(TestEnv::FileExists(temp + "other.tmp"));
  EXPECT_TRUE(TestEnv::FileExists(temp + "keep/wqpd0002.tmp"));
}

// The text before the tick count, and whether the tick count was appended with `separator`.
std::wstring WithoutTick(const std::wstring& url, const std::wstring& separator) {
  const size_t at = url.rfind(separator + L"tid=");
  if (at == std::wstring::npos) return L"<no tid>";
  const std::wstring tick = url.substr(at + separator.size() + 4);
  if (tick.empty() || tick.find_first_not_of(L"0123456789") != std::wstring::npos) return L"<bad tid>";
  return url.substr(0, at);
}

TEST(FrameworkTools, ExpandUrlFillsThePlaceholdersOfTheQuery) {
  GetDomainList()->SetDefault(L"school.example");
  struct Case {
    std::wstring url;
    int userId;
    const wchar_t* email;
    std::wstring separator;
    std::wstring expanded;
  };
  const std::vector<Case> cases = {
      {L"http://%domain%/page", 0, nullptr, L"?", L"http://school.example/page"},
      {L"?uid=%uid%", 5, nullptr, L"?", L"?uid=%uid%"},  // a query at the start is not one
      {L"http://%domain%/p?UID=%UID%&Mail=%email%", 42, L"a b@x.org", L"&",
       L"http://school.example/p?uid=42&mail=" + UrlEncode(L"a b@x.org")},
      {L"http://h/p?lang=%languageid%&sp=%spid%&ip=%ipaddr%&pwd=%pwd%&t=%token%", 1, L"e", L"&",
       L"http://h/p?lang=" + GetLanguageCode(0) + L"&sp=0&ip=0.0.0.0:0&pwd=&t="},
  };
  for (const Case& c : cases) {
    std::wstring url = c.url;
    CTools::ExpandUrl(url, c.userId, c.email);
    EXPECT_EQ(WithoutTick(url, c.separator), c.expanded) << Platform::WideToUtf8(c.url);
  }
}

TEST(FrameworkTools, CommandParametersAreFoundInAnyCase) {
  UI::UrlCommandT<UI::UiData> command;
  UI::UrlCommandParamT<SmartData::IData> param;
  param.name = L"ConfId";
  param.value = L"42";
  command.params.push_back(param);
  param.value = L"43";
  command.params.push_back(param);
  EXPECT_EQ(GetCommandParam(command, L"confid"), L"42");
  EXPECT_EQ(GetCommandParam(command, L"CONFID"), L"42");
  EXPECT_EQ(GetCommandParam(command, L"user"), L"");
}

TEST(FrameworkTools, GuidTextsHaveNoBracesAndEachCallerKeepsItsOwn) {
  std::vector<std::wstring> texts(4);
  std::vector<std::thread> threads;
  for (std::wstring& text : texts) threads.emplace_back([&text] { text = CTools::CreateGuidString(); });
  for (std::thread& thread : threads) thread.join();
  for (const std::wstring& text : texts) {
    ASSERT_EQ(text.size(), 36u) << Platform::WideToUtf8(text);
    EXPECT_EQ(text.find_first_not_of(L"0123456789ABCDEF-"), std::wstring::npos);
    EXPECT_EQ(text[8], L'-');
    EXPECT_EQ(text[23], L'-');
  }
  EXPECT_EQ(std::set<std::wstring>(texts.begin(), texts.end()).size(), texts.size());
}

TEST(FrameworkTools, TheClientIdIsTypeSystemVersionAndTheAdaptersFirstFourBytes) {
  struct Case {
    std::string folder;  // where the IP helper library is looked for
    BYTE type;
    const wchar_t* adapter;
  };
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  ASSERT_TRUE(GetVersionExW(&version));
  wchar_t system[5];
  std::swprintf(system, 5, L"%02x%02x", version.dwMajorVersion & 0xff, version.dwMinorVersion & 0xff);
  // The test library lists a tunnel before the Ethernet adapter 02:1b:2c:3d:4e:5f; an empty
  // folder has no library, so no adapter.
  const Case cases[] = {{TestEnv::TestBinDir() + "/Common/fakeiphlp/", 7, L"021b2c3d"},
                        {TestEnv::Root() + "/", 0, L"00000000"},
                        {TestEnv::TestBinDir() + "/Common/fakeiphlp/", 0xfe, L"021b2c3d"}};
  for (const Case& c : cases) {
    Platform::SetModuleFolder(Platform::Utf8ToWide(c.folder));
    if (c.folder == TestEnv::Root() + "/" && CIphlpDll().IsLoaded()) continue;  // the system has one
    wchar_t type[3];
    std::swprintf(type, 3, L"%02x", c.type);
    EXPECT_EQ(CTools::MakeClientId(c.type), std::wstring(L"01") + system + type + c.adapter) << c.folder;
  }
  Platform::SetModuleFolder(L"");
}

}  // namespace

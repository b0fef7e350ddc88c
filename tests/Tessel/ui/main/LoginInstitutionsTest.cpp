// The institutions of the login window: the list downloaded from the HTTP test server into the
// local copy, the local copy when the download fails, the select hidden without either, the
// preselected institution and its banner.
#include <string>

#include "Common/Paths.h"
#include "LoginWindowFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/main/LoginSubmit.h"
#include "Tessel/ui/main/LoginView.h"
#include "servers/http/HttpTestServer.h"
#include "support/TestSupport.h"

namespace LoginWindowTest {
namespace {

const char kServedList[] =
    "<Root><item id=\"7\" suffix=\"uni.edu\" domain=\"127.0.0.1\" banner=\"https://uni.example/b.png\">Uni</item>"
    "<item id=\"8\" banner=\"x); background-image: url(file:///etc/passwd\">Odd</item></Root>";

class LoginInstitutions : public Fixture {
 protected:
  // A fresh window filled as after a plain start.
  void Reopen() {
    core_->CloseFrame(Frame());
    CoreTest::Pump();
    ASSERT_TRUE(CLoginFrame::OpenFrame(nullptr, 0, 0, nullptr, SW_SHOW));
    UI::ClientStateChangedT<UI::UiData> changed;
    int answer = 0;
    core_->PerformData(Frame(), &changed, &answer);
    CoreTest::Pump();
  }
  std::wstring Options() const {
    std::wstring out;
    for (const auto& option : Find("SELECT_INS").find_all("option")) {
      out += option.text();
      if (option.get_attribute("selected")) out += L"*";
      out += L";";
    }
    return out;
  }
  std::wstring Banner() const { return Find("CTRL_BANNER").get_style_attribute("foreground-image"); }
  bool SelectShown() const { return Find("SELECT_INS").get_style_attribute("display") != L"none"; }

  TestHttp::Server http_;
};

// The list decides where logins go: it is fetched only over https (the test server's loopback
// http only by the tests' setting), else the copy kept before serves.
class DownloadedSettingsInstitutions : public LoginInstitutions {};

TEST_F(DownloadedSettingsInstitutions, TheListIsFetchedOnlyOverHttps) {
  CConfigMgr& config = LoginTest::Config();
  http_.SetRoute("/ins.xml", TestHttp::Response{200, {{"Content-Type", "text/xml"}}, kServedList});
  WriteInstitutions();
  config.SetString(L"config", L"loopback_http", L"");
  config.SetString(L"url", L"ins", Platform::Utf8ToWide(http_.Url("/ins.xml")).c_str());
  Reopen();
  EXPECT_EQ(Options(), L"school*;nowhere;");
  EXPECT_TRUE(http_.Requests().empty());
  config.SetString(L"config", L"loopback_http", L"true");
  Reopen();
  EXPECT_EQ(Options(), L"uni*;odd;");
  EXPECT_EQ(http_.Requests().size(), 1u);
}

TEST_F(LoginInstitutions, TheListComesFromTheServerElseFromTheLocalCopyElseTheSelectHides) {
  CConfigMgr& config = LoginTest::Config();
  http_.SetRoute("/ins.xml", TestHttp::Response{200, {{"Content-Type", "text/xml"}}, kServedList});
  TestHttp::Response missing;
  missing.status = 404;
  missing.body = "not here";
  http_.SetRoute("/gone.xml", missing);

  config.SetString(L"url", L"ins", Platform::Utf8ToWide(http_.Url("/ins.xml")).c_str());
  Reopen();
  EXPECT_EQ(Options(), L"uni*;odd;");
  EXPECT_TRUE(SelectShown());
  EXPECT_TRUE(TestEnv::FileExists(Platform::WideToUtf8(GetInstitutionListPath())));

  WriteInstitutions();
  config.SetString(L"url", L"ins", Platform::Utf8ToWide(http_.Url("/gone.xml")).c_str());
  Reopen();
  EXPECT_EQ(Options(), L"school*;nowhere;");

  std::remove(Platform::WideToUtf8(GetInstitutionListPath()).c_str());
  GetInstitutionList().clear();
  Reopen();
  EXPECT_FALSE(SelectShown());
}

TEST_F(LoginInstitutions, TheDefaultInstitutionIsPreselectedWithItsBanner) {
  WriteInstitutions();
  CConfigMgr& config = LoginTest::Config();
  const struct {
    const wchar_t* defaultins;
    const wchar_t* options;
    bool banner;
  } cases[] = {{L"", L"school*;nowhere;", true}, {L"2", L"school;nowhere*;", false}, {L"99", L"school;nowhere;", false}};
  for (const auto& c : cases) {
    config.SetString(L"config", L"defaultins", c.defaultins);
    Reopen();
    EXPECT_EQ(Options(), c.options) << c.defaultins;
    EXPECT_EQ(Banner().find(L"banner_school.png") != std::wstring::npos, c.banner) << c.defaultins << Banner();
  }
}

TEST_F(LoginInstitutions, ABannerThatIsNoAddressOrResourceNameIsNotShown) {
  http_.SetRoute("/ins.xml", TestHttp::Response{200, {{"Content-Type", "text/xml"}}, kServedList});
  CConfigMgr& config = LoginTest::Config();
  config.SetString(L"url", L"ins", Platform::Utf8ToWide(http_.Url("/ins.xml")).c_str());
  config.SetString(L"config", L"defaultins", L"7");
  Reopen();
  EXPECT_NE(Banner().find(L"https://uni.example/b.png"), std::wstring::npos);
  config.SetString(L"config", L"defaultins", L"8");
  Reopen();
  EXPECT_EQ(Banner(), L"");
}

}  // namespace
}  // namespace LoginWindowTest

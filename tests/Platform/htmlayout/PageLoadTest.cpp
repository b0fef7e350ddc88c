#include <string>

#include <gtest/gtest.h>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"

namespace {

const char kPage[] =
    "<html><head><style>@media contrast-screen { #plain { display: none } }"
    "@media screen { #contrast { display: none } }</style></head>"
    "<body><div id=plain>plain</div><div id=contrast>contrast</div></body></html>";

void SetHighContrast(bool on) {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  contrast.dwFlags = on ? HCF_HIGHCONTRASTON : 0;
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETHIGHCONTRAST, contrast.cbSize, &contrast, 0));
}

class HTMLayoutCtrlPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ctrl_.m_hWnd = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(ctrl_.m_hWnd, nullptr);
  }
  void TearDown() override {
    SetHighContrast(false);
    DestroyWindow(ctrl_.m_hWnd);
  }

  bool Shown(const char* id) const {
    return htmlayout::dom::element::root_element(ctrl_.m_hWnd).find_first((std::string("#") + id).c_str()).visible();
  }
  bool LoadHtml() { return ctrl_.LoadHtml(reinterpret_cast<const BYTE*>(kPage), sizeof kPage - 1); }

  WTL::CHTMLayoutCtrl ctrl_;
};

TEST_F(HTMLayoutCtrlPages, HighContrastChoosesTheContrastRulesOnEveryLoad) {
  ASSERT_TRUE(LoadHtml());
  EXPECT_TRUE(Shown("plain"));
  EXPECT_FALSE(Shown("contrast"));

  SetHighContrast(true);
  EXPECT_STREQ(WTL::DisplayMediaType(), L"contrast-screen");
  EXPECT_TRUE(Shown("plain")) << "a page already shown keeps its look until it is loaded again";
  ASSERT_TRUE(LoadHtml());
  EXPECT_FALSE(Shown("plain"));
  EXPECT_TRUE(Shown("contrast"));

  SetHighContrast(false);
  ASSERT_TRUE(LoadHtml());
  EXPECT_TRUE(Shown("plain"));
}

TEST_F(HTMLayoutCtrlPages, LoadFileTakesTheMediaTypeAndFailsForAMissingFile) {
  const std::string path = TestEnv::Root() + "/page.htm";
  TestEnv::WriteFile(path, kPage);
  SetHighContrast(true);
  ASSERT_TRUE(ctrl_.LoadFile(Platform::Utf8ToWide(path).c_str()));
  EXPECT_TRUE(Shown("contrast"));
  EXPECT_FALSE(ctrl_.LoadFile(Platform::Utf8ToWide(TestEnv::Root() + "/missing.htm").c_str()));
}

TEST_F(HTMLayoutCtrlPages, LoadHtmlWithABaseUrlAndWithout) {
  const std::wstring base = Platform::Utf8ToWide("file://" + TestEnv::Root() + "/");
  EXPECT_TRUE(ctrl_.LoadHtml(reinterpret_cast<const BYTE*>(kPage), sizeof kPage - 1, base.c_str()));
  EXPECT_TRUE(LoadHtml());
  EXPECT_FALSE(ctrl_.LoadHtml(nullptr, 0));
}

}  // namespace

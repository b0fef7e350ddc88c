// The document control's tool bar: a tool, colour or width chosen in one control reaches every
// document control of the share page, page steps stay within the pages, and zoom steps within
// the zoom the page takes. Only the page's host speaks for it.
#include <memory>
#include <string>

#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/CodePages.h"
#include "Common/TextUtil.h"
#include "ShareFixture.h"
#include "Tessel/kivoshare_draw/TiffPages.h"
#include "support/TestSupport.h"

namespace ShareTest {
namespace {

class DocShareCtrl : public ShareFixture {
 protected:
  CMeetShareDocCtrl& Doc(ULONG id, int type, ULONG host = kSelf, const std::wstring& url = std::wstring()) {
    auto* control = dynamic_cast<CMeetShareDocCtrl*>(container_.Make(id, type, host, std::wstring(), url));
    EXPECT_NE(control, nullptr);
    return *control;
  }
  // A document of `pages` pages, shown as its download's result shows it (an address that is no
  // file to fetch starts a worker that ends at once).
  CMeetShareDocCtrl& Document(int pages) {
    CMeetShareDocCtrl& control = Doc(1, CMeetShareBaseCtrl::kDocument, kSelf, L"file:///shared/pages.tif");
    const std::string path = TestEnv::Root() + "/pages.tif";
    EXPECT_TRUE(TestTiff::WriteTiff(path, std::vector<TestTiff::Page>(static_cast<size_t>(pages), {40, 30, 200, 200, 200})));
    Result(control, 1, 0, Platform::Utf8ToWide(path));
    EXPECT_EQ(control.GetPageCount(), pages);
    return control;
  }
};

TEST_F(DocShareCtrl, AToolChosenInOneControlIsChosenInEvery) {
  CMeetShareDocCtrl& first = Doc(3, CMeetShareBaseCtrl::kBoard);
  CMeetShareDocCtrl& second = Doc(1, CMeetShareBaseCtrl::kDocument);
  ASSERT_NE(first.PageWindow(), nullptr) << "the plug-in's page is in the widget";
  EXPECT_EQ(Body(first, "line"), L"draw");

  Command(first, "CMD_RECT", HTMLCMD_COMMAND);
  for (CMeetShareDocCtrl* control : {&first, &second}) {
    EXPECT_EQ(control->LineTool(), CMeetShareDocCtrl::kRect);
    EXPECT_EQ(Body(*control, "line"), L"rect");
  }
  Command(first, "CMD_GIRD", HTMLCMD_COMMAND);
  EXPECT_TRUE(first.Grid());
  EXPECT_EQ(Body(first, "grid"), L"true");
  EXPECT_FALSE(second.Grid()) << "the grid is a control's own";

  second.OnMenuItemClick(Find(second, "MENU_COLOR"), Find(second, "rgb_2"));
  Command(second, "WEIGHT_2", HTMLCMD_COMMAND);
  for (CMeetShareDocCtrl* control : {&first, &second}) {
    EXPECT_EQ(control->Colour(), ColorFromHtml(Find(second, "rgb_2").attribute("bgcolor").c_str()));
    EXPECT_EQ(control->Weight(), 2);
    EXPECT_TRUE(Find(*control, "rgb_2").get_state(STATE_CHECKED));
    EXPECT_EQ(control->LineTool(), CMeetShareDocCtrl::kRect) << "the tool stays";
  }
}

TEST_F(DocShareCtrl, AWidthOutsideTheChoicesIsIgnoredAndAColourWithoutSwatchApplied) {
  CMeetShareDocCtrl& control = Doc(1, CMeetShareBaseCtrl::kBoard);
  control.OnProfileChanged(L"weight", L"2");
  control.OnProfileChanged(L"weight", L"4");
  EXPECT_EQ(control.Weight(), 2);
  control.OnProfileChanged(L"color", std::to_wstring(RGB(1, 2, 3)));
  EXPECT_EQ(control.Colour(), RGB(1, 2, 3));
  for (int n = 1; n <= 8; ++n) EXPECT_FALSE(Find(control, ("rgb_" + std::to_string(n)).c_str()).get_state(STATE_CHECKED));
}

TEST_F(DocShareCtrl, PageStepsStayWithinThePages) {
  CMeetShareDocCtrl& control = Document(7);
  ASSERT_EQ(control.GetCurrentPosition(), 1);
  Command(control, "CMD_PREV", HTMLCMD_COMMAND);
  EXPECT_EQ(control.GetCurrentPosition(), 1) << "no page before the first";

  htmlayout::dom::element select = Find(control, "CTRL_PAGE_SELECT");
  select.set_attribute("value", L"3/7");
  control.OnSelectSelectionChanged(select, select);
  Pump();
  EXPECT_EQ(control.Plugin()->GetCurrentPosition(), 2) << "the third page";
  EXPECT_EQ(select.find_first("caption").text(), L"3/7");
  EXPECT_EQ(select.find_all("option").size(), 7u);

  control.GoToPosition(7);
  Command(control, "CMD_NEXT", HTMLCMD_COMMAND);
  EXPECT_EQ(control.GetCurrentPosition(), 7) << "no page after the last";
  control.OnElementKeyDown(nullptr, VK_LEFT);
  EXPECT_EQ(control.GetCurrentPosition(), 6);
}

TEST_F(DocShareCtrl, ZoomStepsEnlargeAndShrinkWithinTheZoomThePageTakes) {
  CMeetShareDocCtrl& control = Doc(1, CMeetShareBaseCtrl::kBoard);
  KivoShare_Draw& plugin = *control.Plugin();
  const struct {
    float from;
    const char* command;
    float to;
  } cases[] = {{1.0f, "CMD_ZOOMIN", 1.25f}, {1.9f, "CMD_ZOOMIN", 2.0f},  {1.0f, "CMD_ZOOMOUT", 0.75f},
               {0.3f, "CMD_ZOOMOUT", 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + std::to_string(c.from));
    plugin.Zoom(c.from);
    ASSERT_FLOAT_EQ(plugin.ZoomValue(), c.from);
    Command(control, c.command, HTMLCMD_COMMAND);
    EXPECT_FLOAT_EQ(plugin.ZoomValue(), c.to);
  }
  control.SetZoom(5.0f);
  EXPECT_FLOAT_EQ(plugin.ZoomValue(), 2.0f);
  EXPECT_EQ(Find(control, "SLIDER_VALUE").text(), L"200 %");
}

TEST_F(DocShareCtrl, OnlyTheHostSendsWhatThePageReports) {
  CMeetShareDocCtrl& member = Doc(1, CMeetShareBaseCtrl::kBoard, 0);
  CMeetShareDocCtrl& host = Doc(2, CMeetShareBaseCtrl::kBoard, kSelf);
  EXPECT_EQ(Body(member, "host"), L"false");
  EXPECT_EQ(Body(host, "host"), L"true");
  const std::string text = "<page type=\"1\" id=\"1\" creator=\"7\" status=\"1\"/>";
  container_.sent.clear();
  member.OnPageAction(text.c_str(), static_cast<int>(text.size()));
  EXPECT_TRUE(container_.sent.empty());
  host.OnPageAction(text.c_str(), static_cast<int>(text.size()));
  ASSERT_EQ(container_.sent.size(), 1u);
  EXPECT_NE(container_.sent[0].second.find("current_page=\"2\" key=\"false\""), std::string::npos);
}

}  // namespace
}  // namespace ShareTest

// The page lists of a share page: which received lists add, keep or remove pages, the list the
// presenter writes byte for byte, one page wrapped as a partial list, and events handed to the
// controls in ascending page id.
#include <memory>
#include <string>
#include <vector>

#include "ShareFixture.h"
#include "Tessel/core/events/UiMeetEvents.h"

namespace ShareTest {
namespace {

// A control that answers with a fixed page text and records the events that reach it.
class StubCtrl : public CMeetShareBaseCtrl {
 public:
  StubCtrl(CMeetShareContainer* owner, ULONG id, std::string info, std::vector<ULONG>* seen = nullptr)
      : CMeetShareBaseCtrl(owner), info_(std::move(info)), seen_(seen) {
    pageId_ = id;
    Create(nullptr, RECT{0, 0, 40, 40}, nullptr, WS_POPUP);
  }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override {
    if (message == UI::ProfileChangedT<UI::UiData>::kType && mapId == 0) {
      if (seen_) seen_->push_back(pageId_);
      if (claims) *reinterpret_cast<int*>(lParam) = 1;
      result = static_cast<LRESULT>(pageId_);
      return TRUE;
    }
    return CMeetShareBaseCtrl::ProcessWindowMessage(window, message, wParam, lParam, result, mapId);
  }
  UINT AllocPageInfo(char** text) override {
    if (info_.empty()) return 0;
    *text = new char[info_.size() + 1];
    info_.copy(*text, info_.size());
    (*text)[info_.size()] = '\0';
    return static_cast<UINT>(info_.size() + 1);
  }
  void FreePageInfo(char* text) override { delete[] text; }
  int GetPageCount() override { return 1; }
  int GetCurrentPosition() override { return 1; }
  void SetBusy() { busy_ = 1; }

  bool claims = false;

 private:
  std::string info_;
  std::vector<ULONG>* seen_;
};

std::string PageText(ULONG id, int status, const std::string& url = "http://files.example/a.png") {
  return "<page type=\"2\" id=\"" + std::to_string(id) + "\" creator=\"7\" status=\"" + std::to_string(status) +
         "\"><content url=\"" + url + "\" zoom=\"1\"/></page>";
}

class ShareContainer : public ShareFixture {
 protected:
  StubCtrl* Stub(ULONG id, const std::string& info = std::string(), std::vector<ULONG>* seen = nullptr) {
    auto* control = new StubCtrl(&container_, id, info.empty() ? PageText(id, 1) : info, seen);
    container_.Put(id, control);
    return control;
  }
  std::vector<ULONG> Ids() {
    CMeetShareContainer::PageMap pages;
    container_.GetPages(pages);
    std::vector<ULONG> ids;
    for (const auto& entry : pages) ids.push_back(entry.first);
    return ids;
  }
};

TEST_F(ShareContainer, ReceivedListsRemoveOnlyWhatACompleteListClosesOrLeavesOut) {
  const struct {
    const char* name;
    std::string list;
    std::vector<ULONG> kept;
    std::vector<ULONG> updated;
    std::vector<ULONG> selected;
  } cases[] = {
      {"complete, page 2 closed, page 3 not listed",
       "<pages total=\"2\" current_page=\"1\" key=\"true\">" + PageText(1, 1) + PageText(2, -1) + "</pages>",
       {1}, {1, 2}, {1}},
      {"partial, page 2 closed",
       "<pages total=\"3\" current_page=\"2\" key=\"false\">" + PageText(2, -1) + "</pages>", {1, 2, 3}, {2}, {2}},
      {"no current page", "<pages total=\"1\" key=\"true\">" + PageText(9, 1) + "</pages>", {1, 2, 3}, {}, {}},
      {"a page without its status",
       "<pages total=\"2\" current_page=\"1\" key=\"true\">" + PageText(1, 1) +
           "<page type=\"2\" id=\"5\" creator=\"7\"/>" + PageText(2, 1) + "</pages>",
       {1, 2, 3}, {1}, {}},
      {"no XML", "<pages total=", {1, 2, 3}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    container_.CloseAllPageCtrls();
    container_.updates.clear();
    container_.selected.clear();
    for (ULONG id : {1u, 2u, 3u}) Stub(id);
    container_.LoadPages(c.list);
    EXPECT_EQ(Ids(), c.kept);
    std::vector<ULONG> updated;
    for (const Update& u : container_.updates) updated.push_back(u.id);
    EXPECT_EQ(updated, c.updated);
    EXPECT_EQ(container_.selected, c.selected);
  }
}

TEST_F(ShareContainer, AListedPageIsHandedOnWithItsAddressAndStatus) {
  container_.LoadPages("<?xml version=\"1.0\" encoding=\"utf-8\" ?><pages total=\"1\" current_page=\"4\" key=\"true\">" +
                       PageText(4, 2, "http://files.example/Stra%C3%9Fe.png") + "</pages>");
  ASSERT_EQ(container_.updates.size(), 1u);
  EXPECT_EQ(container_.updates[0].type, 2);
  EXPECT_EQ(container_.updates[0].status, 2);
  EXPECT_EQ(container_.updates[0].url, L"http://files.example/Stra%C3%9Fe.png");
  EXPECT_EQ(container_.CurrentPage(), 4);
  EXPECT_EQ(container_.Total(), 1);
}

TEST_F(ShareContainer, TheWholeListLeavesBusyPagesOutButCountsThem) {
  Stub(3);
  Stub(1, "<Page type=\"1\" id=\"1\" creator=\"42\" status=\"1\"><content ruler=\"false\"/></Page>");
  Stub(2)->SetBusy();
  std::string out;
  container_.SavePages(3, out, true);
  EXPECT_EQ(out,
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
            "<pages total=\"3\" current_page=\"3\" key=\"true\">\n"
            "    <Page type=\"1\" id=\"1\" creator=\"42\" status=\"1\">\n"
            "        <content ruler=\"false\" />\n"
            "    </Page>\n"
            "    <page type=\"2\" id=\"3\" creator=\"7\" status=\"1\">\n"
            "        <content url=\"http://files.example/a.png\" zoom=\"1\" />\n"
            "    </page>\n"
            "</pages>\n");

  container_.SavePages(2, out, false);
  EXPECT_EQ(out,
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
            "<pages total=\"3\" current_page=\"2\" key=\"false\" />\n")
      << "the busy current page is left out of its own list";
}

TEST_F(ShareContainer, OnePageIsWrappedAsAPartialListNamingItCurrent) {
  Stub(8);
  Stub(9);
  const struct {
    const char* name;
    ULONG id;
    std::string text;
    std::string out;
  } cases[] = {
      {"root Page", 9, "<Page id=\"9\" status=\"1\"/>",
       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<pages total=\"2\" current_page=\"9\" key=\"false\">\n"
       "    <Page id=\"9\" status=\"1\" />\n</pages>\n"},
      {"another root", 8, "<shape id=\"3\"/>",
       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<pages total=\"2\" current_page=\"8\" key=\"false\" />\n"},
      {"no XML", 8, "<page", ""},
      {"an unknown page", 5, "<page id=\"5\"/>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    container_.sent.clear();
    container_.ForwardPageInfo(c.id, c.text);
    if (c.out.empty()) {
      EXPECT_TRUE(container_.sent.empty()) << "nothing empty is sent";
      continue;
    }
    ASSERT_EQ(container_.sent.size(), 1u);
    EXPECT_EQ(container_.sent[0].first, 0u) << "to everybody";
    EXPECT_EQ(container_.sent[0].second, c.out);
  }
}

TEST_F(ShareContainer, EventsReachTheControlsInAscendingIdUntilOneTakesIt) {
  std::vector<ULONG> seen;
  Stub(30, std::string(), &seen);
  Stub(10, std::string(), &seen);
  StubCtrl* twenty = Stub(20, std::string(), &seen);
  UI::ProfileChangedT<UI::UiData> changed;
  int handled = 0;
  EXPECT_EQ(container_.DispatchUiData(&changed, &handled), 0);
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(seen, (std::vector<ULONG>{10, 20, 30}));

  seen.clear();
  twenty->claims = true;
  EXPECT_EQ(container_.DispatchUiData(&changed, &handled), 20);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(seen, (std::vector<ULONG>{10, 20}));
}

}  // namespace
}  // namespace ShareTest

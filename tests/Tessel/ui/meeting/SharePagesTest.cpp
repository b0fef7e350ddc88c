// The document and whiteboard share pages in the meeting window: who may share and close, the
// page lists they send and take (only from who may present, only for file addresses on the
// meeting's file server), the selection sent within its time window on the manual clock, dropped
// files and pictures shared only after the user said yes, and the pages' cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Compress.h"
#include "Common/ConfigMgr.h"
#include "MeetWindowFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/DropFiles.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"
#include "support/TestSupport.h"

namespace MeetWindowTest {
namespace {

typedef CMeetSharePage::PageListRecord PageList;

std::string Inflated(const PageList& record) {
  std::vector<BYTE> text;
  const int length = UncompressBuffer(record.data.data(), static_cast<int>(record.data.size()), text);
  return length > 0 ? std::string(text.begin(), text.begin() + length) : std::string();
}

std::string ListOf(ULONG id, int type, const std::string& url = std::string()) {
  const std::string content = url.empty() ? "<content />" : "<content url=\"" + url + "\" />";
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><pages total=\"1\" current_page=\"" + std::to_string(id) +
         "\" key=\"false\"><page type=\"" + std::to_string(type) + "\" id=\"" + std::to_string(id) +
         "\" creator=\"7\" status=\"1\">" + content + "</page></pages>";
}

class SharePages : public Fixture {
 protected:
  static constexpr int64_t kClassStart = 1766908800;
  // A class of `kind` whose chairman is `chairman`, with ann (a master), bo and the user; the
  // microphone queue holds `holders`.
  void OpenClass(int kind, int chairman, const std::vector<int>& holders = {}) {
    ASSERT_TRUE(Open(kind, MeetRoles::kMember));
    Join(chairman, MeetRoles::kDraw,
         {{kSelf, MeetRoles::kMember, -1, L"Lin"}, {kAnn, MeetRoles::kMaster, 0, L"Ann"}, {kBo, MeetRoles::kMember, -1, L"Bo"}});
    if (!holders.empty()) Change(chairman, MeetRoles::kDraw, holders);
    MEET::TimeStampT<MEET::MeetData> stamp;
    stamp.start_time = kClassStart;
    Deliver(stamp, 0, kSelf);
    CoreTest::Pump();
  }
  CMeetPage_DocShare& Doc() { return View().DocSharePage(); }
  CMeetPage_BoardShare& Board() { return View().BoardSharePage(); }
  // A button click as the page's own view sends it.
  static void Click(CMeetSharePage& page, const char* id, int kind = HTMLCMD_BUTTON_CLICK) {
    HtmlCommandRecord record{};
    record.window = page.m_hWnd;
    record.code = kind;
    const std::wstring wide = Platform::Utf8ToWide(id);
    wcsncpy(record.id, wide.c_str(), HTML_COMMAND_ID_LENGTH - 1);
    SendMessageW(page.m_hWnd, WM_HTMLCOMMAND, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&record));
    CoreTest::Pump();
  }
  // A page list of that kind as the meeting server hands it on from `sender` to `target`.
  int DeliverList(int kind, const std::string& xml, int sender, int target = 0) {
    PageList record;
    record.value = kind;
    std::vector<BYTE> block;
    const int length = CompressBuffer(xml.data(), static_cast<int>(xml.size()), block);
    record.data.assign(block.begin(), block.begin() + length);
    int answer = 0;
    Deliver(record, sender, target, &answer);
    CoreTest::Pump();
    return answer;
  }
  std::vector<std::string> SentLists(int kind) const {
    std::vector<std::string> lists;
    for (const PageList& record : Sent<PageList>()) {
      if (record.value == kind) lists.push_back(Inflated(record));
    }
    return lists;
  }
  size_t CompleteLists(int kind) const {
    size_t complete = 0;
    for (const std::string& list : SentLists(kind)) complete += list.find("key=\"true\"") != std::string::npos;
    return complete;
  }
  static size_t Pages(CMeetShareContainer& page) {
    CMeetShareContainer::PageMap map;
    return static_cast<size_t>(page.GetPages(map));
  }
  static int TypeOfOnly(CMeetShareContainer& page) {
    CMeetShareContainer::PageMap map;
    return page.GetPages(map) == 1 ? map.begin()->second->Type() : 0;
  }
  std::string UserFile(const std::string& name, const std::string& bytes) {
    const std::string path = TestEnv::Root() + "/pictures/" + name;
    TestEnv::WriteFile(path, bytes);
    return path;
  }
};

class DocSharePage : public SharePages {};
class BoardSharePage : public SharePages {};

TEST_F(DocSharePage, APrivateClassLetsEveryoneShareAndTheQueueOperate) {
  const struct {
    const char* name;
    int kind;
    int chairman;
    std::vector<int> holders;
    bool operate, share;
  } cases[] = {
      {"chairman of a class", 1, kSelf, {}, true, true},
      {"member of a class holding a microphone", 1, kAnn, {kSelf}, false, false},
      {"chairman of a private class", 17, kSelf, {}, true, true},
      {"private class, in the queue", 17, kAnn, {kBo, kSelf}, true, true},
      {"private class, outside the queue", 17, kAnn, {kBo}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenClass(c.kind, c.chairman, c.holders);
    EXPECT_EQ(Doc().MayOperate(), c.operate);
    EXPECT_EQ(Doc().MayShare(), c.share);
    EXPECT_EQ(Doc().GetHtmlFile(), c.kind == 17 ? L"meetshare_doc_private.htm" : L"meetshare_doc.htm");
    CloseWindow();
  }
}

TEST_F(DocSharePage, PageListsAreTakenOnlyFromWhoMayPresentAndOnlyForTheFileServersFiles) {
  OpenClass(1, kAnn);
  EXPECT_EQ(DeliverList(1, ListOf(900, 1), kBo), 1) << "taken, but a plain member's list applies nothing";
  EXPECT_EQ(Pages(Doc()), 0u);
  EXPECT_EQ(DeliverList(1, ListOf(901, 1), kAnn, kBo), 0) << "another member's list is left to the other pages";
  EXPECT_EQ(DeliverList(2, ListOf(902, 1), kAnn), 1) << "a whiteboard list is the whiteboard page's";
  EXPECT_EQ(Pages(Doc()), 0u);
  EXPECT_EQ(DeliverList(1, ListOf(903, 4, "http://elsewhere.example/uploaddatadir/x.png"), kAnn), 1);
  EXPECT_EQ(Pages(Doc()), 0u) << "a file on another server is not fetched";
  EXPECT_EQ(DeliverList(1, ListOf(904, 1), kAnn), 1);
  EXPECT_EQ(Pages(Doc()), 1u) << "the chairman's list";
  EXPECT_EQ(Doc().CurrentPage(), 904);
}

TEST_F(DocSharePage, FileAddressesAreTheMeetingFileServersOverTheWebOrFtp) {
  GetAppConfig()->SetString(L"domain", L"file", L"files.example:2121");
  OpenClass(1, kAnn);
  ASSERT_EQ(Doc().FileServer(), L"files.example:2121") << "the meeting names none: the settings' server";
  const std::wstring host = L"files.example";
  const struct {
    std::wstring url;
    bool taken;
  } cases[] = {
      {L"http://" + host + L"/uploaddatadir/a.png", true},
      {L"HTTPS://" + host + L":8443/a.png", true},
      {L"ftp://" + host + L"/a.zip", true},
      {L"http://elsewhere.example/a.png", false},
      {L"http://" + host + L".elsewhere.example/a.png", false},
      {L"file:///etc/passwd", false},
      {L"javascript:alert(1)", false},
      {L"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Doc().IsFileServerUrl(c.url), c.taken) << Platform::WideToUtf8(c.url);
  }
}

TEST_F(DocSharePage, TwoTabChangesWithinThreeSecondsGoOutAsOnePartialList) {
  OpenClass(1, kSelf);
  UseManualClock();
  Click(Doc(), "BTN_SHARE_PAGE");
  Click(Doc(), "BTN_SHARE_PAGE");
  ASSERT_EQ(Pages(Doc()), 2u);
  CMeetShareContainer::PageMap map;
  Doc().GetPages(map);
  const ULONG first = map.begin()->first;
  Advance(4000);
  const size_t before = SentLists(1).size();
  Doc().Tabs().SelectTabById(first);
  CoreTest::Pump();
  Doc().Tabs().SelectTabById(map.rbegin()->first);
  CoreTest::Pump();
  Doc().Tabs().SelectTabById(first);
  CoreTest::Pump();
  Advance(5000);
  const std::vector<std::string> lists = SentLists(1);
  ASSERT_EQ(lists.size(), before + 1);
  EXPECT_NE(lists.back().find("key=\"false\""), std::string::npos) << lists.back();
  EXPECT_NE(lists.back().find("current_page=\"" + std::to_string(first) + "\""), std::string::npos) << lists.back();
}

TEST_F(DocSharePage, ADroppedFileIsSharedAsADocumentOnlyAloneAndAfterAYes) {
  OpenClass(1, kSelf);
  const std::wstring lesson = Platform::Utf8ToWide(UserFile("lesson.pdf", "%PDF"));
  const std::wstring other = Platform::Utf8ToWide(UserFile("other.pdf", "%PDF"));
  const struct {
    const char* name;
    std::vector<std::wstring> files;
    int answer;
    size_t pages;
  } cases[] = {
      {"two files", {lesson, other}, IDOK, 0},
      {"one file, declined", {lesson}, IDCANCEL, 0},
      {"one file", {lesson}, IDOK, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer_ = c.answer;
    ASSERT_TRUE(Platform::DropFiles(Doc().m_hWnd, c.files, POINT{10, 10}));
    CoreTest::Pump();
    EXPECT_EQ(TakeQuestions().size(), c.files.size() == 1 ? 1u : 0u);
    EXPECT_EQ(Pages(Doc()), c.pages);
  }
  EXPECT_EQ(TypeOfOnly(Doc()), CMeetShareBaseCtrl::kDocument);
}

TEST_F(DocSharePage, APictureBecomesAnImagePageAndATifADocumentAfterAYes) {
  const struct {
    const char* name;
    int chairman;
    std::string file;
    std::string bytes;
    int answer;
    int type;  // 0: nothing shared
  } cases[] = {
      {"a snapshot", kSelf, "snap.png", "png", IDOK, CMeetShareBaseCtrl::kImage},
      {"a printed page", kSelf, "print.TIF", "tif", IDOK, CMeetShareBaseCtrl::kDocument},
      {"declined", kSelf, "snap.png", "png", IDCANCEL, 0},
      {"an empty file", kSelf, "empty.png", "", IDOK, 0},
      {"a member without the share right", kAnn, "snap.png", "png", IDOK, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenClass(1, c.chairman);
    answer_ = c.answer;
    UI::ImageFileT<UI::UiData> image;
    image.path = Platform::Utf8ToWide(UserFile(c.file, c.bytes));
    Deliver(image);
    CoreTest::Pump();
    EXPECT_EQ(TypeOfOnly(Doc()), c.type);
    TakeQuestions();
    CloseWindow();
  }
}

// The class information comes once: the window's start page, shown until a mode is chosen, and
// the home tab's, shown beside the shared pages, must both fill from it whichever is asked first.
TEST_F(DocSharePage, TheHomeTabHoldsAStartPageAndBothStartPagesShowTheLesson) {
  OpenClass(1, kAnn);
  CMeetPage_StartPage& home = Doc().StartPage();
  ASSERT_TRUE(IsWindow(home.m_hWnd)) << "made for the home tab's element";
  EXPECT_EQ(GetParent(home.m_hWnd), Doc().m_hWnd);
  UI::ClassInfoT<UI::UiData> info;
  info.class_title = L"Angles and triangles";
  info.teacher_name = L"Mrs Li";
  int answer = -1;
  Deliver(info, &answer);
  EXPECT_EQ(answer, 0) << "left to every page";
  const struct {
    const char* name;
    CMeetPage_StartPage& page;
    const wchar_t* button;
  } cases[] = {{"the window's", View().StartPage(), L"block"}, {"the home tab's", home, L"none"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = [&](const char* id) { return c.page.GetRootElement().find_first("[id='%s']", id); };
    EXPECT_EQ(c.page.GetRootElement().find_first("body").attribute("loading"), L"false");
    EXPECT_EQ(found("TEXT_TITLE").text(), L"Angles and triangles");
    EXPECT_EQ(found("TEXT_TEACHER_NAME").text(), L"Mrs Li");
    EXPECT_EQ(found("BTN_START").get_style_attribute("display"), c.button);
  }
  const struct {
    const wchar_t* tab;
    bool shown;
  } tabs[] = {{L"_home", true}, {L"_new", false}, {L"_home", true}};
  EXPECT_FALSE(IsWindowVisible(home.m_hWnd)) << "the whiteboard mode opened the choices";
  for (const auto& t : tabs) {
    Doc().Tabs().SelectTabByName(t.tab);
    CoreTest::Pump();
    EXPECT_EQ(IsWindowVisible(home.m_hWnd) != FALSE, t.shown) << Platform::WideToUtf8(t.tab);
  }
  const HWND window = home.m_hWnd;
  CloseWindow();
  EXPECT_FALSE(IsWindow(window)) << "gone with its element";
}

TEST_F(BoardSharePage, OnlyTheChairmanAddsPagesAndTheQueueHostsThem) {
  OpenClass(1, kAnn, {kSelf});
  Click(Board(), "BTN_ADDPAGE");
  Click(Board(), "CMD_ADDPAGE", HTMLCMD_COMMAND);
  EXPECT_EQ(Pages(Board()), 0u) << "a microphone is no chair";
  EXPECT_EQ(DeliverList(2, ListOf(910, 1), kAnn), 1);
  ASSERT_EQ(Pages(Board()), 1u);
  EXPECT_EQ(Board().FindPageCtrl(910)->HostId(), static_cast<ULONG>(kSelf)) << "the queue draws";
  EXPECT_EQ(CompleteLists(2), 0u) << "a member sends no list of the pages";

  Change(kSelf, MeetRoles::kDraw, {});
  CoreTest::Pump();
  EXPECT_EQ(CompleteLists(2), 1u) << "the new chairman tells the class its pages";
  Click(Board(), "BTN_ADDPAGE");
  EXPECT_EQ(Pages(Board()), 2u);
}

TEST_F(BoardSharePage, AMemberSendsNothingWhenTheChairmanChanges) {
  OpenClass(1, kAnn);
  Change(kBo, MeetRoles::kDraw, {});
  CoreTest::Pump();
  EXPECT_EQ(CompleteLists(2), 0u);
}

TEST_F(BoardSharePage, TheSelectionGoesOutAtMostOncePerFiveSeconds) {
  OpenClass(1, kSelf);
  UseManualClock();
  Click(Board(), "BTN_ADDPAGE");
  Click(Board(), "BTN_ADDPAGE");
  CMeetShareContainer::PageMap map;
  ASSERT_EQ(Board().GetPages(map), 2);
  Advance(6000);
  const size_t before = SentLists(2).size();
  Board().Tabs().SelectTabById(map.begin()->first);
  CoreTest::Pump();
  Advance(6000);
  ASSERT_EQ(SentLists(2).size() - before, 1u);
  // Just after the window's send: the next change waits for the next window.
  Board().Tabs().SelectTabById(map.rbegin()->first);
  CoreTest::Pump();
  Advance(1000);
  EXPECT_EQ(SentLists(2).size() - before, 1u);
  Advance(5000);
  EXPECT_EQ(SentLists(2).size() - before, 2u);
}

TEST_F(BoardSharePage, TheCacheKeepsThePagesAndTheChairmanSendsThemAgain) {
  OpenClass(1, kSelf);
  Click(Board(), "BTN_ADDPAGE");
  ASSERT_EQ(Pages(Board()), 1u);
  const ULONG id = static_cast<ULONG>(Board().CurrentPage());
  const std::wstring folder = Platform::Utf8ToWide(TestEnv::Root() + "/context/");
  UI::SaveContextT<UI::UiData> save;
  save.path = folder;
  Deliver(save);
  CoreTest::Pump();
  const std::string cached = TestEnv::ReadFile(TestEnv::Root() + "/context/share_wb.tmp");
  EXPECT_NE(cached.find("id=\"" + std::to_string(id) + "\""), std::string::npos) << cached;

  Board().RemovePage(id);
  CoreTest::Pump();
  ASSERT_EQ(Pages(Board()), 0u);
  const size_t before = CompleteLists(2);
  UI::ReloadContextT<UI::UiData> reload;
  reload.path = folder;
  Deliver(reload);
  CoreTest::Pump();
  EXPECT_EQ(Pages(Board()), 1u);
  EXPECT_EQ(CompleteLists(2), before + 1);
}

}  // namespace
}  // namespace MeetWindowTest

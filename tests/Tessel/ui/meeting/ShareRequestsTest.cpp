// Requests to share that reach the meeting window as URL commands: what each asks of the
// document share page, and who may ask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "MeetWindowFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/ui/meeting/MeetShareContainer.h"
#include "support/TestSupport.h"

namespace {

using MeetWindowTest::Fixture;
using MeetWindowTest::Member;
using MeetWindowTest::TestPage;

const wchar_t kSystemOrigin[] = L"http://127.0.0.1:8123";

// The document share page as the window finds it: a page of type 3 that is a share container,
// recording the pages it is given.
class DocSharePage : public TestPage, public CMeetShareContainer {
 public:
  explicit DocSharePage(CMeetView& view) : TestPage(view, 3) {}
  struct Added {
    ULONG id;
    int type;
    ULONG creator;
    std::wstring path;
    std::wstring url;
  };
  HWND GetHostWindow() override { return m_hWnd; }
  CMeetShareBaseCtrl* AddPage(ULONG id, int type, ULONG creator, const std::wstring& localPath,
                              const std::wstring& fileUrl, const std::string& pageInfo) override {
    EXPECT_TRUE(pageInfo.empty());
    added.push_back(Added{id, type, creator, localPath, fileUrl});
    return nullptr;
  }
  void RemovePage(ULONG) override {}
  std::vector<Added> added;
};

class ShareRequests : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // A page of the system's own: the origin of a web address of the client's own files.
    const std::string path = TestEnv::Root() + "/systempages.cfg";
    TestEnv::WriteFile(path, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root><Section value=\"url\">"
                             "<item key=\"web_home\" value=\"http://127.0.0.1:8123/home.htm\" /></Section></Root>");
    ASSERT_TRUE(GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0));
    ASSERT_TRUE(Open(1, MeetRoles::kMaster));
    Join(kSelf, MeetRoles::kDraw, {Member(kAnn, MeetRoles::kMember)});
    MeetConnectInfo info = View().GetConnectInfo();
    info.fileServer = L"files.school.example";
    View().SetConnectInfo(info);
    // The window's own document page goes, so that the recording one is the page it finds.
    View().DocSharePage().DestroyWindow();
    page_ = std::make_unique<DocSharePage>(View());
  }
  void TearDown() override {
    Fixture::TearDown();
    page_.reset();
  }
  // The command as the core hands it to the frames; whether the window kept it from the pages.
  bool Request(const wchar_t* command, std::vector<std::pair<std::wstring, std::wstring>> params) {
    UI::UrlCommandT<UI::UiData> event;
    event.command = command;
    for (const auto& p : params) {
      UI::UrlCommandParamT<SmartData::IData> param;
      param.name = p.first;
      param.value = p.second;
      event.params.push_back(param);
    }
    int answer = 0;
    Deliver(event, &answer);
    return answer != 0;
  }

  std::unique_ptr<DocSharePage> page_;
};

TEST_F(ShareRequests, ALocalFileIsSharedOnlyFromASystemPageAndOnlyAfterOk) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::wstring, std::wstring>> params;
  };
  const std::wstring file = Platform::Utf8ToWide(TestEnv::Root()) + L"/board 1.png";
  const std::vector<Case> refused = {
      {"without a file", {{L"origin", kSystemOrigin}}},
      {"from a link", {{L"file", file}}},
      {"from another page", {{L"file", file}, {L"origin", L"http://127.0.0.1:9999"}}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Request(L"sharelocal", c.params)) << "the pages never see it";
    EXPECT_TRUE(TakeQuestions().empty());
    EXPECT_TRUE(page_->added.empty());
  }

  answer_ = IDCANCEL;
  Request(L"ShareLocal", {{L"file", file}, {L"origin", kSystemOrigin}});
  const std::vector<std::wstring> asked = TakeQuestions();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find(file), std::wstring::npos) << "the user sees the file";
  EXPECT_TRUE(page_->added.empty());

  answer_ = IDOK;
  const uint32_t clock = View().GetMeetClock();
  Request(L"sharelocal", {{L"file", Platform::Utf8ToWide(TestEnv::Root()) + L"/board%201.png"}, {L"origin", kSystemOrigin}});
  ASSERT_EQ(page_->added.size(), 1u);
  EXPECT_EQ(page_->added[0].type, 4);
  EXPECT_EQ(page_->added[0].path, file) << "decoded";
  EXPECT_EQ(page_->added[0].url, L"");
  EXPECT_EQ(page_->added[0].creator, static_cast<ULONG>(kSelf));
  EXPECT_GE(page_->added[0].id, clock);
  EXPECT_LE(page_->added[0].id, clock + 1);
}

TEST_F(ShareRequests, AFileAddressIsSharedOnlyFromTheMeetingsFileServer) {
  for (const wchar_t* url : {L"http://elsewhere.example/doc.pdf", L"ftp://files.school.example/doc.pdf",
                             L"files.school.example/doc.pdf", L"http://files.school.example.evil.example/doc.pdf",
                             L"http://files.school.example@evil.example/doc.pdf"}) {
    SCOPED_TRACE(Platform::WideToUtf8(url));
    EXPECT_TRUE(Request(L"sharefile", {{L"url", url}}));
    EXPECT_TRUE(TakeQuestions().empty());
  }
  EXPECT_TRUE(page_->added.empty());

  answer_ = IDOK;
  Request(L"sharefile", {{L"url", L"https%3A%2F%2FFiles.School.Example%2Fuploaddatadir%2Fa%20b.pdf"}});
  EXPECT_EQ(TakeQuestions().size(), 1u);
  ASSERT_EQ(page_->added.size(), 1u);
  EXPECT_EQ(page_->added[0].type, 2);
  EXPECT_EQ(page_->added[0].path, L"");
  EXPECT_EQ(page_->added[0].url, L"https://Files.School.Example/uploaddatadir/a b.pdf");
}

TEST_F(ShareRequests, OnlyTheChairmanShares) {
  Change(kAnn, MeetRoles::kDraw, {});
  answer_ = IDOK;
  Request(L"sharelocal", {{L"file", L"/tmp/a.png"}, {L"origin", kSystemOrigin}});
  Request(L"sharefile", {{L"url", L"http://files.school.example/a.pdf"}});
  EXPECT_TRUE(TakeQuestions().empty());
  EXPECT_TRUE(page_->added.empty());
}

TEST_F(ShareRequests, WebAddressesAndPageListsAreTakenAndOtherCommandsGoToThePages) {
  EXPECT_TRUE(Request(L"shareurl", {{L"url", L"http://elsewhere.example/"}}));
  EXPECT_TRUE(Request(L"pagexml", {{L"xml", L"<pages/>"}}));
  EXPECT_TRUE(page_->events.empty());
  EXPECT_FALSE(Request(L"openmeeting", {{L"meetid", L"5"}}));
  EXPECT_EQ(page_->events, std::vector<UINT>{UI::UrlCommandT<UI::UiData>::kType});
  EXPECT_TRUE(page_->added.empty());
  EXPECT_TRUE(TakeQuestions().empty());
}

}  // namespace

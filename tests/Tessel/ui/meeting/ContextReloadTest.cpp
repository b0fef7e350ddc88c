// What brings a meeting window up to date beyond the live records: the pages' state the chairman
// sends a late joiner and what a window takes of such a state, and the reload of an earlier
// class's pages from the local cache or the context the directory stored, asked on the window's
// thread.
#include <gtest/gtest.h>

#include <functional>

#include "Common/Compress.h"
#include "Common/Paths.h"
#include "MeetWindowFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "Tessel/core/CoreFixture.h"
#include "Tessel/core/Tools.h"
#include "Tessel/ui/meeting/CTask_ReloadMeet.h"
#include "support/TestSupport.h"

namespace MeetWindowTest {
namespace {

using namespace MEET;
using CoreTest::PumpUntil;

// Pumps for a short while to see that something does not come.
bool Briefly(const std::function<bool()>& pred) {
  return TestEnv::WaitFor([&] {
    CoreTest::Pump();
    return pred();
  }, 500);
}

std::vector<uint8_t> Block(const std::string& text) {
  std::vector<BYTE> block;
  block.resize(static_cast<size_t>(CompressBuffer(text.data(), static_cast<int>(text.size()), block)));
  return block;
}

class ContextReload : public Fixture {
 protected:
  // The chairman's window of a class with a whiteboard, a document and its question page.
  void OpenAsChairman() {
    ASSERT_TRUE(Open(5, MeetRoles::kMaster));
    Join(kSelf, 0, {{kSelf, 3}, {kAnn, 1}});
    // The test's pages stand for the window's own share pages, whose windows go so that the
    // window finds these.
    View().BoardSharePage().DestroyWindow();
    View().DocSharePage().DestroyWindow();
    board_ = std::make_unique<TestPage>(View(), 2);
    doc_ = std::make_unique<TestPage>(View(), 3);
  }
  void TearDown() override {
    board_.reset();
    doc_.reset();
    Fixture::TearDown();
  }
  std::wstring Temp() const { return GetUserDataFolder(kSelf, L"Temp"); }
  // A question of Ann's on the question page.
  void AskAsAnn() {
    MeetQuestionT<MeetData> question;
    question.question = L"0F8FAD5B-D9CB-469F-A165-70867728950E";
    question.text = L"Why?";
    question.asker = kAnn;
    Deliver(question, kAnn);
  }

  std::unique_ptr<TestPage> board_, doc_;
};

TEST_F(ContextReload, ALateJoinerGetsTheChairmansPagesAndTheStateComesBackWhole) {
  OpenAsChairman();
  board_->state = "<page id=\"1\"/>";
  AskAsAnn();
  std::string questions;
  ASSERT_GT(View().QuestionPage().SavePageState(questions), 0);
  MemberJoinT<MeetData> join;
  join.member.user_id = kBo;
  join.member.name = L"Bo";
  Deliver(join, kBo);
  ASSERT_TRUE(PumpUntil([&] { return Sent<MeetContentT<MeetData>>().size() == 1; }));
  MeetContentT<MeetData> content = Sent<MeetContentT<MeetData>>()[0];
  EXPECT_EQ(HeaderExtra(content), kBo) << "to the newcomer only";
  EXPECT_TRUE(content.doc_state.empty()) << "a page without state sends none";
  EXPECT_TRUE(content.spare_state.empty());

  View().QuestionPage().LoadPageState("");  // as a newcomer's page starts
  Deliver(content, kSelf, kBo);
  EXPECT_EQ(board_->loaded, std::vector<std::string>{"<page id=\"1\"/>"});
  EXPECT_TRUE(doc_->loaded.empty());
  std::string loaded;
  View().QuestionPage().SavePageState(loaded);
  EXPECT_EQ(loaded, questions) << "the question page read back what it wrote";
}

TEST_F(ContextReload, OnlyTheChairmansStateIsTakenAndOnlyWhatHoldsItsStatedLength) {
  OpenAsChairman();
  std::vector<uint8_t> longer = Block(std::string(1000, 'x'));
  longer[0] = 0xF4;  // 500: the stream inflates past it
  longer[1] = 0x01;
  std::vector<uint8_t> shorter = Block(std::string(1000, 'x'));
  shorter[0] = 0xD0;  // 2000: the stream holds less
  shorter[1] = 0x07;
  std::vector<uint8_t> huge = Block(std::string(1000, 'x'));
  huge[3] = 0x02;  // 32 MiB and more, above what a page's state may be
  const struct {
    const char* name;
    int sender;
    std::vector<uint8_t> state;
    bool taken;
  } cases[] = {
      {"the chairman's", kSelf, Block("kept"), true},
      {"a member's", kAnn, Block("forged"), false},
      {"inflating past its length", kSelf, longer, false},
      {"shorter than its length", kSelf, shorter, false},
      {"beyond the bound", kSelf, huge, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    board_->loaded.clear();
    MeetContentT<MeetData> content;
    content.board_state = c.state;
    Deliver(content, c.sender, kSelf);
    EXPECT_EQ(board_->loaded.size(), c.taken ? 1u : 0u);
  }
  EXPECT_FALSE(log_.Find(L"CMeetView::OnEvent()", L"Dropped MeetContent from user[7]").empty());
}

TEST_F(ContextReload, AMemberWhoIsNotTheChairmanSendsNoState) {
  ASSERT_TRUE(Open(5, MeetRoles::kMember));
  Join(kAnn, 0, {{kSelf, 1}, {kAnn, 3}});
  TestPage board(View(), 2);
  board.state = "mine";
  MemberJoinT<MeetData> join;
  join.member.user_id = kBo;
  Deliver(join, kBo);
  EXPECT_FALSE(Briefly([&] { return !Sent<MeetContentT<MeetData>>().empty(); }));
}

TEST_F(ContextReload, TheChairmansClassOffersTheCacheOfItsPagesFirstAndElseTheStoredContext) {
  ASSERT_TRUE(Open(5, MeetRoles::kMaster));
  const int id = MeetingId();
  const std::string cache = Platform::WideToUtf8(CMeetClient::CacheFolderOf(id));
  const std::string cloud = Platform::WideToUtf8(Temp()) + "cloud_context/" + std::to_string(id) + "/";
  // The stored context: a zip of one page.
  const std::string source = TestEnv::Root() + "/stored/";
  TestEnv::WriteFile(source + "share_wb/page1.xml", "<page/>");
  const std::string archive = TestEnv::Root() + "/stored.zip";
  ASSERT_TRUE(CTools::ZipFolder(Platform::Utf8ToWide(source).c_str(), Platform::Utf8ToWide(archive).c_str()));
  const std::string zip = TestEnv::ReadFile(archive);
  directory.StoreContext(id, std::vector<uint8_t>(zip.begin(), zip.end()));

  const struct {
    const char* name;
    bool cacheFile;
    int answer;
    std::vector<std::wstring> questions;
    std::string reloaded;
  } cases[] = {
      {"a cache of sub-folders only", false, IDOK, {Text(L"MSGBOX_LOADCONTEXT")}, cloud},
      {"a cache with a file", true, IDOK, {Text(L"MSGBOX_LOADCACHE")}, cache},
      {"the cache declined", true, IDCANCEL, {Text(L"MSGBOX_LOADCACHE"), Text(L"MSGBOX_LOADCONTEXT")}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CreateFolderPath(Platform::Utf8ToWide(cache + "pictures/").c_str());
    if (c.cacheFile) TestEnv::WriteFile(cache + "share_doc.tmp", "pages");
    TestPage page(View(), 3);
    answer_ = c.answer;
    TakeQuestions();
    CTask_ReloadMeet::Start(View().m_hWnd, id);
    std::vector<std::wstring> asked;
    ASSERT_TRUE(PumpUntil([&] {
      for (const std::wstring& q : TakeQuestions()) asked.push_back(q);
      return asked.size() >= c.questions.size();
    }));
    if (!c.reloaded.empty()) PumpUntil([&] { return !page.paths.empty(); });
    Briefly([] { return false; });  // nothing more comes
    EXPECT_EQ(asked, c.questions);
    for (DWORD thread : QuestionThreads()) EXPECT_EQ(thread, GetCurrentThreadId()) << "asked on the window's thread";
    EXPECT_EQ(page.paths, c.reloaded.empty() ? std::vector<std::wstring>{}
                                             : std::vector<std::wstring>{Platform::Utf8ToWide(c.reloaded)});
  }
  EXPECT_EQ(TestEnv::ReadFile(cloud + "share_wb/page1.xml"), "<page/>");
}

TEST_F(ContextReload, TheChairmansFirstSharedModeStartsTheReloadOnce) {
  ASSERT_TRUE(Open(5, MeetRoles::kMaster));
  const std::string cache = Platform::WideToUtf8(CMeetClient::CacheFolderOf(MeetingId()));
  TestEnv::WriteFile(cache + "share_doc.tmp", "pages");
  answer_ = IDCANCEL;
  Join(kSelf, 0, {{kSelf, 3}});
  TakeQuestions();
  Change(kSelf, MeetRoles::kDraw, {});
  ASSERT_TRUE(PumpUntil([&] { return !TakeQuestions().empty(); }));
  Change(kSelf, MeetRoles::kNone, {});
  Change(kSelf, MeetRoles::kSlides, {});
  EXPECT_FALSE(Briefly([&] { return !TakeQuestions().empty(); }));
}

TEST_F(ContextReload, SavingABufferNeedsANameDataAndALength) {
  const std::wstring file = Platform::Utf8ToWide(TestEnv::Root() + "/saved.bin");
  EXPECT_FALSE(CTask_ReloadMeet::SaveBufferToFile(L"", "x", 1));
  EXPECT_FALSE(CTask_ReloadMeet::SaveBufferToFile(file, nullptr, 1));
  EXPECT_FALSE(CTask_ReloadMeet::SaveBufferToFile(file, "x", 0));
  EXPECT_TRUE(CTask_ReloadMeet::SaveBufferToFile(file, "abc", 3));
  EXPECT_EQ(TestEnv::ReadFile(TestEnv::Root() + "/saved.bin"), "abc");
}

}  // namespace
}  // namespace MeetWindowTest

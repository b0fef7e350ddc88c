#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Common/Paths.h"
#include "FileTaskFixture.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/managers/CTask_GetFile.h"
#include "Tessel/managers/CTask_ShareFile.h"
#include "Tessel/meeting/FilePacking.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "support/TestSupport.h"

namespace FileTasks {
namespace {

typedef Netlib::TaskImpl<CTask_ShareFile, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> ShareTask;
typedef Netlib::TaskImpl<CTask_GetFile, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> GetTask;

const UINT kSharePage = UI::SharePageT<UI::UiData>::kType;

bool Contains(const std::vector<int>& stages, int stage) {
  return std::find(stages.begin(), stages.end(), stage) != stages.end();
}

class ShareFileTasks : public FileTaskTest {
 protected:
  // The get task drops the address's port, as the meeting's file servers use the standard one: a
  // server of the test's own at port 21 of a loopback address of its own, which only a private
  // network namespace lets a test bind.
  bool StandardPortServer() {
    const std::string folder = TestEnv::Root() + "/standard" + std::to_string(++servers_);
    TestEnv::WriteFile(folder + "/.keep", "");
    const unsigned pid = static_cast<unsigned>(getpid());
    host_ = "127." + std::to_string((pid >> 8) & 0xFF) + "." + std::to_string(pid & 0xFF) + "." +
            std::to_string(servers_);
    standard_ = std::make_unique<TestFtp::Server>(folder, host_, 21);
    return standard_->Running();
  }
  std::string StandardFile(const std::string& path, const std::string& contents) const {
    TestEnv::WriteFile(standard_->Folder() + path, contents);
    return standard_->Folder() + path;
  }

  std::unique_ptr<TestFtp::Server> standard_;
  std::string host_;
  int servers_ = 0;
};

TEST_F(ShareFileTasks, ATiffDocumentIsSharedWithoutPrinting) {
  const Seen page = Share(2, UserFile("scan.tif", "TIFF pages"));
  EXPECT_EQ(page.code, 0);
  EXPECT_EQ(page.values[0], 11);
  EXPECT_EQ(page.values[1], 2);
  EXPECT_EQ(page.values[2], 33);
  EXPECT_EQ(Match(page.url).first, "http");
  EXPECT_EQ(Uploaded(page), "TIFF pages");
  EXPECT_FALSE(Contains(Stages(), 4112));
  EXPECT_FALSE(TestEnv::FileExists(N(page.path) + ".printing"));
  EXPECT_TRUE(Contains(Stages(), 4097));
  EXPECT_TRUE(Contains(Stages(), 4102));
}

TEST_F(ShareFileTasks, ANewerSlideDeckIsConvertedAndTheOlderFormatUploaded) {
  const Seen page = Share(5, UserFile("deck.pptx", "slides"));
  EXPECT_EQ(page.code, 0);
  EXPECT_EQ(N(page.path).substr(N(page.path).size() - 4), ".ppt");
  EXPECT_EQ(TestEnv::ReadFile(N(page.path)), "PPT:slides");
  EXPECT_EQ(Uploaded(page), "PPT:slides");
  EXPECT_TRUE(Contains(Stages(), 4110));

  // An older deck goes up as it is.
  seen_.clear();
  const Seen older = Share(5, UserFile("old.ppt", "old slides"));
  EXPECT_EQ(older.code, 0);
  EXPECT_EQ(Uploaded(older), "old slides");
  EXPECT_FALSE(Contains(Stages(), 4110));
}

TEST_F(ShareFileTasks, ADocumentIsPrintedByTheToolWhichIsThenReleased) {
  const Seen page = Share(2, UserFile("notes.doc", "words"));
  EXPECT_EQ(page.code, 0);
  EXPECT_EQ(GetFileNameFromPath(page.path.c_str()).substr(0, 4), L"wqpd");
  EXPECT_EQ(GetParentFolder(page.path.c_str()) + L"/", GetTempFolder(L"vaneprint"));
  EXPECT_EQ(Uploaded(page), "page of words");
  EXPECT_TRUE(Contains(Stages(), 4112));
  EXPECT_TRUE(TestEnv::WaitFor([&] { return TestEnv::FileExists(N(page.path) + ".released"); }));
}

TEST_F(ShareFileTasks, AToolThatNeverAnswersEndsTheShareAfterThePollLimit) {
  const Seen page = Share(2, UserFile("quiet.docx", "silent words"), 3);
  EXPECT_EQ(page.code, 4113);
  EXPECT_TRUE(page.url.empty());
  std::vector<int> printing;
  for (const Seen& seen : Of(kStage))
    if (seen.stage == 4112) printing.push_back(seen.percent);
  EXPECT_EQ(printing, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(ftp_.Commands().empty());

  seen_.clear();
  EXPECT_EQ(Share(5, UserFile("quiet.pptx", "silent slides"), 3).code, 4113);
}

TEST_F(ShareFileTasks, FailuresEachGiveOneResult) {
  struct Case {
    int shareType;
    const char* name;
    const char* contents;
    int code;
  };
  // An empty file, a document the tool cannot print, a file server that does not answer.
  const Case cases[] = {{2, "empty.doc", "", 4101}, {2, "table.xls", "cells", 4108}, {9, "movie.mp4", "frames", 4103}};
  SetConfig(L"domain", L"file", L"127.0.0.1:1");
  for (const Case& c : cases) {
    seen_.clear();
    EXPECT_EQ(Share(c.shareType, UserFile(c.name, c.contents)).code, c.code) << c.name;
  }
}

TEST_F(ShareFileTasks, MediaIsUploadedUnpackedOverHttpAndOthersUseTheConfiguredProtocol) {
  SetConfig(L"config", L"file_protocol", L"https");
  const Seen media = Share(9, UserFile("movie.mp4", "frames"));
  EXPECT_EQ(media.code, 0);
  EXPECT_EQ(Match(media.url).first, "http");
  EXPECT_EQ(N(media.url).substr(N(media.url).size() - 4), ".mp4");
  EXPECT_EQ(Uploaded(media, false), "frames");
  EXPECT_FALSE(Contains(Stages(), 4097) && Contains(Stages(), 4098));

  seen_.clear();
  const Seen other = Share(7, UserFile("data.bin", "bytes"));
  EXPECT_EQ(Match(other.url).first, "https");
  EXPECT_EQ(Uploaded(other), "bytes");
}

TEST_F(ShareFileTasks, WithoutAFileServerNoShareStarts) {
  SetConfig(L"domain", L"file", L"");
  ShareTask task;
  EXPECT_FALSE(task.Init(window_, 1, 2, 3, W(UserFile("a.tif", "x")), L""));
  EXPECT_TRUE(task.Init(window_, 1, 2, 3, W(UserFile("a.tif", "x")), W(ftp_.Host())));
}

TEST_F(ShareFileTasks, OverlappingSharesEachGetTheirOwnResult) {
  ShareTask* first = new ShareTask();
  ShareTask* second = new ShareTask();
  ASSERT_TRUE(first->Init(window_, 1, 5, 0, W(UserFile("one.pptx", "first deck")), L""));
  ASSERT_TRUE(second->Init(window_, 2, 5, 0, W(UserFile("two.pptx", "second deck")), L""));
  first->Execute(0);
  second->Execute(0);
  ASSERT_TRUE(PumpUntil([&] { return Of(kSharePage).size() == 2; }));
  for (const Seen& page : Of(kSharePage)) {
    EXPECT_EQ(page.code, 0);
    EXPECT_EQ(Uploaded(page), page.values[0] == 1 ? "PPT:first deck" : "PPT:second deck");
  }
}

TEST_F(ShareFileTasks, AFetchedPackIsUnpacked) {
  if (!StandardPortServer()) GTEST_SKIP() << "port 21 can be bound only in a private network namespace";
  const std::string path = "/uploaddatadir/2014-05-09/C0FFEE.zip";
  std::wstring pack = W(StandardFile(path, ""));
  ASSERT_EQ(PackFileForSend(W(UserFile("handout.pdf", "handout")), pack), 0);
  GetTask* task = new GetTask();
  ASSERT_TRUE(task->Init(window_, 4, 5, 6, W("ftp://" + host_ + ":21" + path)));
  task->Execute(0);
  ASSERT_TRUE(PumpUntil([&] { return Has(kSharePage); }));
  const Seen page = Of(kSharePage)[0];
  EXPECT_EQ(page.code, 0);
  EXPECT_EQ(page.path, W(Temp("handout.pdf")));
  EXPECT_EQ(TestEnv::ReadFile(Temp("handout.pdf")), "handout");
  EXPECT_EQ(page.url, W("http://" + host_ + path));
  EXPECT_EQ(Stages().front(), 4104);
  EXPECT_EQ(Stages().back(), 4099);
  EXPECT_EQ(Of(kStage).back().percent, 100);
}

// The test's file server answers on a port of its own: a member fetches the shared file there.
TEST_F(ShareFileTasks, ASharedFileIsFetchedFromTheFileServersPort) {
  const Seen shared = Share(7, UserFile("worksheet.pdf", "sheet"));
  ASSERT_EQ(shared.code, 0);
  ASSERT_EQ(Match(shared.url).first, "http") << N(shared.url);
  seen_.clear();
  GetTask* task = new GetTask();
  ASSERT_TRUE(task->Init(window_, 4, 5, 6, shared.url));
  task->Execute(0);
  ASSERT_TRUE(PumpUntil([&] { return Has(kSharePage); }));
  const Seen fetched = Of(kSharePage)[0];
  EXPECT_EQ(fetched.code, 0);
  EXPECT_EQ(TestEnv::ReadFile(N(fetched.path)), "sheet");
  EXPECT_EQ(fetched.url, shared.url);

  // A server on FTP's standard port is named without it, as members' clients expect.
  if (!StandardPortServer()) GTEST_SKIP() << "port 21 can be bound only in a private network namespace";
  SetConfig(L"domain", L"file", W(host_ + ":21").c_str());
  seen_.clear();
  const Seen standard = Share(7, UserFile("notes.pdf", "notes"));
  EXPECT_EQ(N(standard.url).rfind("http://" + host_ + "/uploaddatadir/", 0), 0u) << N(standard.url);
}

TEST_F(ShareFileTasks, APackNamingAFileOutsideItsFolderIsRefusedAndDeleted) {
  const std::string name = "../escaped.txt";
  std::string pack(4, '\0');
  pack[0] = static_cast<char>(name.size());
  pack += name + '\0' + "plain content";
  if (!StandardPortServer()) GTEST_SKIP() << "port 21 can be bound only in a private network namespace";
  StandardFile("/BAD.zip", pack);
  GetTask* task = new GetTask();
  ASSERT_TRUE(task->Init(window_, 1, 2, 3, W("ftp://" + host_ + "/BAD.zip")));
  task->Execute(0);
  ASSERT_TRUE(PumpUntil([&] { return Has(kSharePage); }));
  EXPECT_EQ(Of(kSharePage)[0].code, 4100);
  EXPECT_FALSE(TestEnv::FileExists(Temp("BAD.zip")));
  EXPECT_FALSE(TestEnv::FileExists(Temp("../escaped.txt")));
}

TEST_F(ShareFileTasks, AnAddressThatIsNotFetchedStartsNoDownload) {
  GetTask task;
  EXPECT_FALSE(task.Init(window_, 1, 2, 3, W(UserFile("local.pdf", "x"))));
  EXPECT_FALSE(task.Init(window_, 1, 2, 3, L"file:///etc/passwd"));
}

}  // namespace
}  // namespace FileTasks

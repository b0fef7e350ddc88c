#include <string>
#include <vector>

#include "Common/MD5.h"
#include "FileTaskFixture.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/CTask_PlayFile.h"
#include "Tessel/managers/FileUrls.h"
#include "Tessel/meeting/FilePacking.h"
#include "support/TestSupport.h"

namespace FileTasks {
namespace {

const UINT kPlay = UI::PlayFileT<UI::UiData>::kType;
const UINT kProgress = UI::TaskProgressT<UI::UiData>::kType;

std::wstring Digest(const std::string& contents) { return MD5HexOfBytes(contents.data(), contents.size()); }

class PlayFileTask : public FileTaskTest {
 protected:
  // Plays the item and returns the path handed to the window.
  std::wstring Play(const std::string& url, const std::string& local, const std::wstring& digest, int packed = 0) {
    TestEnv::WriteFile(Local(".keep"), "");  // the chat control's message folder
    CTask_PlayFile::Start(window_, L"item-1", W(url), W(local), digest, packed);
    EXPECT_TRUE(PumpUntil([&] { return Has(kPlay); }));
    const std::vector<Seen> played = Of(kPlay);
    EXPECT_EQ(played.size(), 1u);
    EXPECT_EQ(played.empty() ? L"" : played[0].id, L"item-1");
    return played.empty() ? L"?" : played[0].path;
  }
  std::string Local(const std::string& name) const { return TestEnv::Root() + "/home/Documents/Message/" + name; }
};

TEST_F(PlayFileTask, ALocalCopyWithTheDigestPlaysWithoutARequest) {
  const std::string local = UserFile("Message/photo.jpg", "JPEG bytes");
  ServerFile("/photo.jpg", "other bytes");
  EXPECT_EQ(Play(http_.Url("/photo.jpg"), local, Digest("JPEG bytes")), W(local));
  EXPECT_TRUE(http_.Requests().empty());
  ASSERT_FALSE(Of(kProgress).empty());
  EXPECT_EQ(Of(kProgress)[0].done, 1);
  EXPECT_EQ(Of(kProgress)[0].total, 100);
  EXPECT_EQ(seen_.front().type, kProgress);  // the first report comes before the result
}

TEST_F(PlayFileTask, AWebSourceIsDownloadedToTheLocalPath) {
  const std::string contents(30000, 'v');
  ServerFile("/uploaddatadir/2014-05-09/VOICE.amr", contents);
  const std::string local = Local("voice.amr");
  EXPECT_EQ(Play(http_.Url("/uploaddatadir/2014-05-09/VOICE.amr"), local, Digest(contents)), W(local));
  EXPECT_EQ(TestEnv::ReadFile(local), contents);
  EXPECT_EQ(TestEnv::ReadFile(Temp("VOICE.amr")), contents);  // kept for later fetches
  const std::vector<Seen> progress = Of(kProgress);
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.back().done, 30000);
  EXPECT_EQ(progress.back().total, 30000);
}

TEST_F(PlayFileTask, AnFtpAddressIsFetchedOverTheWeb) {
  ServerFile("/lecture.mp4", "movie");
  // The file server's address names a port of its own here, which stays; only the scheme changes.
  const std::string url = "ftp://127.0.0.1:" + std::to_string(http_.Port()) + "/lecture.mp4";
  EXPECT_EQ(Play(url, Local("lecture.mp4"), Digest("movie")), W(Local("lecture.mp4")));
  ASSERT_EQ(http_.Requests().size(), 1u);
  EXPECT_EQ(http_.Requests()[0].target, "/lecture.mp4");
}

TEST_F(PlayFileTask, APackedSourceIsUnpacked) {
  const std::string original = UserFile("send/notes.txt", std::string(5000, 'n'));
  std::wstring pack = W(ftp_.Folder() + "/A1B2.zip");
  ASSERT_EQ(PackFileForSend(W(original), pack), 0);
  const std::string local = Local("notes.txt");
  EXPECT_EQ(Play(http_.Url("/A1B2.zip"), local, Digest(std::string(5000, 'n')), 1), W(local));
  EXPECT_EQ(TestEnv::ReadFile(local), std::string(5000, 'n'));
  EXPECT_TRUE(TestEnv::FileExists(Temp("A1B2.zip.zip")));
}

TEST_F(PlayFileTask, AStaleCopyInTheTemporaryFolderIsFetchedAgain) {
  TestEnv::WriteFile(Temp("pic.png"), "stale");
  ServerFile("/pic.png", "fresh");
  EXPECT_EQ(Play(http_.Url("/pic.png"), Local("pic.png"), Digest("fresh")), W(Local("pic.png")));
  EXPECT_EQ(TestEnv::ReadFile(Local("pic.png")), "fresh");
  EXPECT_EQ(http_.Requests().size(), 1u);
}

TEST_F(PlayFileTask, AFileWithTheWrongDigestIsNotPlayed) {
  ServerFile("/swapped.doc", "not what was sent");
  EXPECT_EQ(Play(http_.Url("/swapped.doc"), Local("swapped.doc"), Digest("what was sent")), L"");
  EXPECT_FALSE(TestEnv::FileExists(Local("swapped.doc")));
  EXPECT_FALSE(TestEnv::FileExists(Temp("swapped.doc")));
}

TEST_F(PlayFileTask, FailedFetchesPlayNothing) {
  const std::string secret = UserFile("secret.txt", "secret");
  const std::vector<std::string> urls = {secret, "file://" + secret, http_.Url("/missing.jpg"), http_.Url("/status/500")};
  for (const std::string& url : urls) {
    seen_.clear();
    EXPECT_EQ(Play(url, Local("copy.txt"), Digest("secret")), L"") << url;
    EXPECT_FALSE(TestEnv::FileExists(Local("copy.txt"))) << url;
  }
}

TEST_F(PlayFileTask, AWebPageItemStartsNoTask) {
  CTask_PlayFile::Start(window_, L"item-2", W(http_.Url("/page?u=%pwd%")), W(Local("page.wxr")), L"", 0);
  ServerFile("/after.txt", "after");
  CTask_PlayFile::Start(window_, L"item-3", W(http_.Url("/after.txt")), W(Local("after.txt")), Digest("after"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Has(kPlay); }));
  for (const Seen& seen : seen_) EXPECT_EQ(seen.id, L"item-3");
}

TEST_F(PlayFileTask, AddressesKeepTheirPathAndLoseOnlyTheFtpDefaults) {
  struct Case {
    std::wstring url;
    const wchar_t* web;
  };
  const std::vector<Case> cases = {
      {L"ftp://Files.Example.COM/UploadDataDir/2014-05-09/AB12.Zip", L"http://files.example.com/UploadDataDir/2014-05-09/AB12.Zip"},
      {L"ftp://files.example.com:21/a/Port:21/b.doc", L"http://files.example.com/a/Port:21/b.doc"},
      {L"FTP://files.example.com:2121/a.doc", L"http://files.example.com:2121/a.doc"},
      {L"http://files.example.com:8080/Ftp:/A.doc", L"http://files.example.com:8080/Ftp:/A.doc"},
      {L"https://files.example.com/a.doc", L"https://files.example.com/a.doc"},
      {L"C:\\Users\\a.doc", L""},
      {L"/home/user/a.doc", L""},
      {L"file:///etc/passwd", L""},
      {L"ftp:///a.doc", L""},
      {L"http://user:pw@files.example.com/a.doc", L""},
      {L"javascript:alert(1)//x", L""},
      {L"http://files.example.com:/a.doc", L""},
      // Read up to its NUL this is "http://user@files.example.com/a.doc", whose login the whole text hides.
      {std::wstring(L"user@files.example.com/a.doc\0://files.example.com/a.doc", 55), L""},
      // Backslashes are slashes to the split: this authority is "user@files.example.com".
      {L"ftp:/\\user@files.example.com/a.doc://x", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(WebFormOfUrl(c.url), c.web) << N(c.url);
}

}  // namespace
}  // namespace FileTasks

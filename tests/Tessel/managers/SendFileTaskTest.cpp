#include <tinyxml.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "Common/MD5.h"
#include "FileTaskFixture.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/managers/CTask_SendFile.h"
#include "Tessel/meeting/FilePacking.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "support/TestSupport.h"

namespace FileTasks {
namespace {

typedef Netlib::TaskImpl<CTask_SendFile, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> SendTask;

const UINT kAppend = UI::AppendMessageT<UI::UiData>::kType;
const UINT kSend = UI::SendMessageT<UI::UiData>::kType;
const UINT kProgress = UI::TaskProgressT<UI::UiData>::kType;

// The attributes of a file message, in their order.
std::vector<std::pair<std::string, std::string>> Attributes(const std::wstring& text) {
  TiXmlDocument document;
  document.Parse(N(text).c_str());
  std::vector<std::pair<std::string, std::string>> attributes;
  const TiXmlElement* file = document.RootElement();
  if (!file || std::string(file->Value()) != "file") return attributes;
  for (const TiXmlAttribute* a = file->FirstAttribute(); a; a = a->Next()) attributes.emplace_back(a->Name(), a->Value());
  return attributes;
}

std::string Attribute(const std::wstring& text, const std::string& name) {
  for (const auto& attribute : Attributes(text))
    if (attribute.first == name) return attribute.second;
  return "";
}

class SendFileTask : public FileTaskTest {};

TEST_F(SendFileTask, TheLocalPathComesFirstAndTheUploadedAddressLast) {
  const std::string contents(40000, 'r');
  const std::string file = UserFile("report.doc", contents);
  SendTask* task = new SendTask();
  task->Init(window_, 77, L"MSG-1", W(file), 1);
  task->Execute(0);
  ASSERT_TRUE(PumpUntil([&] { return Has(kSend); }));

  ASSERT_EQ(seen_.front().type, kAppend);
  const Seen shown = seen_.front();
  EXPECT_EQ(shown.code, 77);
  EXPECT_EQ(shown.id, L"MSG-1");
  const std::string md5 = N(MD5HexOfBytes(contents.data(), contents.size()));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"id", "MSG-1"}, {"url", file},   {"from", ""}, {"name", "report.doc"},
      {"md5", md5},    {"type", "doc"}, {"size", "40000"}, {"zip", "true"}};
  EXPECT_EQ(Attributes(shown.text), expected);

  const Seen sent = Of(kSend).back();
  EXPECT_EQ(seen_.back().type, kProgress);
  EXPECT_EQ(seen_.back().done, 100);
  EXPECT_EQ(sent.code, 77);
  EXPECT_EQ(Attribute(sent.text, "md5"), md5);
  EXPECT_EQ(Attribute(sent.text, "size"), "40000");
  EXPECT_EQ(Attribute(sent.text, "name"), "report.doc");
  const std::string url = Attribute(sent.text, "url");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(url, match,
                               std::regex("http://" + ftp_.Host() + "(/uploaddatadir/\\d{4}-\\d\\d-\\d\\d/[0-9A-F-]{36}\\.zip)")))
      << url;
  // What landed on the server is the packed file.
  TestEnv::WriteFile(TestEnv::Root() + "/peer/got.zip", TestEnv::ReadFile(ftp_.Folder() + match[1].str()));
  std::wstring out;
  ASSERT_EQ(UnpackReceivedFile(W(TestEnv::Root() + "/peer/got.zip"), out), 0);
  EXPECT_EQ(out, W(TestEnv::Root() + "/peer/report.doc"));
  EXPECT_EQ(TestEnv::ReadFile(N(out)), contents);
}

TEST_F(SendFileTask, AnUnpackedFileIsUploadedAsItIs) {
  const std::string file = UserFile("clip.wav", "RIFF");
  SendTask* task = new SendTask();
  task->Init(window_, 5, L"MSG-2", W(file), 0);
  task->Execute(0);
  ASSERT_TRUE(PumpUntil([&] { return Has(kSend); }));
  const std::string url = Attribute(Of(kSend).back().text, "url");
  const std::string prefix = "http://" + ftp_.Host();
  ASSERT_EQ(url.compare(0, prefix.size(), prefix), 0) << url;
  EXPECT_EQ(url.substr(url.size() - 4), ".wav");
  EXPECT_EQ(TestEnv::ReadFile(ftp_.Folder() + url.substr(prefix.size())), "RIFF");
}

TEST_F(SendFileTask, WithoutAFileServerOnlyTheOutgoingMessageIsShown) {
  SetConfig(L"domain", L"file", L"");
  const std::string file = UserFile("讲义.doc", "lecture");
  SendTask task;
  task.Init(window_, 5, L"MSG-3", W(file), 1);
  task.DoComplete();
  ASSERT_TRUE(PumpUntil([&] { return seen_.size() >= 2; }));
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].type, kAppend);
  EXPECT_EQ(Attribute(seen_[0].text, "name"), "讲义.doc");
  EXPECT_EQ(seen_[1].type, kProgress);
  EXPECT_TRUE(ftp_.Commands().empty());
}

// The temporary copy and the pack exist for the upload alone: gone once it ends, sent or not.
TEST_F(SendFileTask, NoTemporaryFileOutlivesTheUpload) {
  for (const bool server : {true, false}) {
    SCOPED_TRACE(server ? "uploaded" : "no file server");
    SetConfig(L"domain", L"file", server ? W(ftp_.Host()).c_str() : L"");
    const std::string file = UserFile("plan.doc", "the plan");
    const auto names = [&] {
      std::set<std::string> found;
      for (const auto& entry : std::filesystem::directory_iterator(Temp("")))
        found.insert(entry.path().filename().string());
      return found;
    };
    const std::set<std::string> before = names();
    SendTask task;
    task.Init(window_, 5, L"MSG-5", W(file), 1);
    task.DoComplete();
    EXPECT_EQ(names(), before);
    EXPECT_EQ(TestEnv::ReadFile(file), "the plan");
  }
}

TEST_F(SendFileTask, AMissingFileGivesOnlyTheFirstReport) {
  SendTask task;
  task.Init(window_, 5, L"MSG-4", W(TestEnv::Root() + "/missing.doc"), 1);
  task.DoComplete();
  ASSERT_TRUE(PumpUntil([&] { return !seen_.empty(); }));
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].type, kProgress);
}

}  // namespace
}  // namespace FileTasks

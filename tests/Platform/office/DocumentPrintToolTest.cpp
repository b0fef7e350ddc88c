#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "OfficeMaterial.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/office/Leafpress.h"
#include "ReceiverProbe.h"
#include "support/TestSupport.h"

namespace {

using Platform::office::kReleaseLimitMs;

std::string Tool() { return TestEnv::BinDir() + "/Leafpress"; }

TEST(DocumentPrintTool, PrintsADocumentToAMultiPageTiffHandsItOverAndEndsWhenReleased) {
  SKIP_WITHOUT_OFFICE();
  ASSERT_FALSE(OfficeMaterial::Document().empty());
  ReceiverProbe receiver;
  HANDLE tool = Platform::StartProcess(Platform::Utf8ToWide(Tool()),
                                       {L"-word", Platform::Utf8ToWide(OfficeMaterial::Document())});
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !receiver.Received().empty() || WaitForSingleObject(tool, 0) == WAIT_OBJECT_0; }));
  ASSERT_EQ(receiver.Received().size(), 1u);
  const ReceivedCopy& copy = receiver.Received()[0];
  EXPECT_EQ(copy.dwData, 0u);
  const std::string path = copy.bytes.substr(0, copy.bytes.find('\0'));
  EXPECT_EQ(copy.cbData, path.size() + 1);
  EXPECT_EQ(Platform::Utf8ToWide(path), Platform::office::PrinterFolder() + L"homework.tif");
  EXPECT_EQ(OfficeMaterial::TiffPages(path), 2);

  // It waits for the client before it ends.
  EXPECT_EQ(WaitForSingleObject(tool, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  HANDLE release = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"Global\\EVENT_Leafpress");
  ASSERT_NE(release, nullptr);
  SetEvent(release);
  CloseHandle(release);
  ASSERT_EQ(WaitForSingleObject(tool, 30000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(tool, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(tool);
}

TEST(DocumentPrintTool, WithoutTheReleaseTheToolWaitsOnlyUntilItsLimit) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> released{-1};
  std::thread tool([&] { released = Platform::office::AwaitRelease(release, kReleaseLimitMs) ? 1 : 0; });
  ASSERT_TRUE(TestEnv::WaitFor([&] { return clock.TimedWaiters() == 1; }));
  clock.Advance(kReleaseLimitMs - 1);
  EXPECT_EQ(released, -1);
  clock.Advance(1);
  tool.join();
  EXPECT_EQ(released, 0);
  CloseHandle(release);
}

TEST(DocumentPrintTool, CommandLinesItDoesNotTakeAreRefusedWithItsUsage) {
  const TestEnv::Ran help = TestEnv::Run({Tool(), "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: Leafpress -word|-ppt|-html <document>"), std::string::npos);
  const std::vector<std::vector<std::string>> refused = {
      {Tool()}, {Tool(), "-word"}, {Tool(), "-pdf", "notes.docx"}, {Tool(), "--quiet", "-word", "notes.docx"}};
  for (const auto& args : refused) {
    const TestEnv::Ran ran = TestEnv::Run(args);
    EXPECT_EQ(ran.exitCode, 2) << args.size();
    EXPECT_TRUE(ran.out.empty());
    EXPECT_NE(ran.err.find("Usage: Leafpress"), std::string::npos);
  }
  // A document it cannot read is not printed, and nobody is told of it.
  ReceiverProbe receiver;
  EXPECT_EQ(TestEnv::Run({Tool(), "-word", TestEnv::Root() + "/missing.docx"}).exitCode, 1);
  EXPECT_TRUE(receiver.Received().empty());
}

}  // namespace

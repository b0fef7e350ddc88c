#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "Common/LogHelper.h"
#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

struct Record {
  int level;
  std::wstring function;
  std::wstring text;
};

// Opens the log on the recording library and reads back what it was handed. The fixture holds a
// handle of its own, so the records outlive CloseLog's unloading.
class LoggingRecorded : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(LibraryPath().c_str());
    ASSERT_NE(module_, nullptr);
    Call<void (*)()>("RecordingReset")();
  }
  void TearDown() override {
    CLogHelper::CloseLog();
    if (module_) FreeLibrary(module_);
  }

  static std::wstring LibraryPath() {
    return Platform::Utf8ToWide(TestEnv::TestBinDir() + "/Common/RecordingLog.dll");
  }

  template <class F>
  F Call(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  std::vector<Record> Records() {
    std::vector<Record> records;
    int count = Call<int (*)()>("RecordingCount")();
    for (int i = 0; i < count; ++i) {
      records.push_back({Call<int (*)(int)>("RecordingLevel")(i), Call<const wchar_t* (*)(int)>("RecordingFunction")(i),
                         Call<const wchar_t* (*)(int)>("RecordingText")(i)});
    }
    return records;
  }

  std::vector<std::wstring> Texts() {
    std::vector<std::wstring> texts;
    for (const Record& r : Records()) texts.push_back(r.text);
    return texts;
  }

  HMODULE module_ = nullptr;
};

void LogEveryLevel() {
  CLogHelper::Log(1, L"Test::Run()", L"failed, ec=%d", 5);
  CLogHelper::LogLevel2(L"Test::Run()", L"state %ls", L"connected");
  CLogHelper::Log(8, L"Test::Run()", L"detail %s", "narrow");
}

TEST_F(LoggingRecorded, TraceLevelFiltersRecords) {
  struct Case {
    int traceLevel;
    std::vector<std::wstring> texts;
  } cases[] = {
      {0, {}},
      {1, {L"[LOG OPEN]\r\n", L"failed, ec=5", L"[LOG CLOSE]\r\n"}},
      {2, {L"[LOG OPEN]\r\n", L"failed, ec=5", L"state connected", L"[LOG CLOSE]\r\n"}},
      {8, {L"[LOG OPEN]\r\n", L"failed, ec=5", L"state connected", L"detail narrow", L"[LOG CLOSE]\r\n"}},
  };
  for (const Case& c : cases) {
    Call<void (*)()>("RecordingReset")();
    ASSERT_EQ(CLogHelper::OpenLog(LibraryPath().c_str(), L"the parameter", c.traceLevel), 1);
    LogEveryLevel();
    CLogHelper::CloseLog();
    EXPECT_EQ(Texts(), c.texts) << "trace level " << c.traceLevel;
    // Opening and closing the library happen whatever the level.
    EXPECT_EQ(Call<int (*)()>("RecordingInitialCalls")(), 1);
    EXPECT_EQ(Call<int (*)()>("RecordingFinallyCalls")(), 1);
    EXPECT_STREQ(Call<const wchar_t* (*)()>("RecordingParameter")(), L"the parameter");
  }
}

TEST_F(LoggingRecorded, RecordCarriesLevelAndFunction) {
  CLogHelper::OpenLog(LibraryPath().c_str(), L"", 8);
  CLogHelper::LogLevel1(L"CXMLConfig::LoadFile()", L"URL:%ls", L"http://127.0.0.1/x");
  std::vector<Record> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].level, 1);
  EXPECT_EQ(records[0].function, L"CLogHelper::OpenLog()");
  EXPECT_EQ(records[1].level, 1);
  EXPECT_EQ(records[1].function, L"CXMLConfig::LoadFile()");
  EXPECT_EQ(records[1].text, L"URL:http://127.0.0.1/x");
}

TEST_F(LoggingRecorded, LongTextIsCutAt1023Characters) {
  CLogHelper::OpenLog(LibraryPath().c_str(), L"", 2);
  const std::wstring exact(1023, L'a');
  const std::wstring longer(3000, L'b');
  CLogHelper::Log(2, L"Test::Long()", L"%ls", exact.c_str());
  CLogHelper::Log(2, L"Test::Long()", L"%ls", longer.c_str());
  CLogHelper::Log(2, L"Test::Long()", L"%ls%d", exact.substr(1).c_str(), 42);
  std::vector<std::wstring> texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], exact);
  EXPECT_EQ(texts[2], longer.substr(0, 1023));
  EXPECT_EQ(texts[3], exact.substr(1) + L"4");
}

TEST_F(LoggingRecorded, NothingIsWrittenOutsideOpenAndClose) {
  CLogHelper::Log(1, L"Test::Before()", L"before");
  CLogHelper::OpenLog(LibraryPath().c_str(), L"", 1);
  CLogHelper::CloseLog();
  CLogHelper::Log(1, L"Test::After()", L"after");
  CLogHelper::CloseLog();  // a second close does nothing
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"[LOG OPEN]\r\n", L"[LOG CLOSE]\r\n"}));
  EXPECT_EQ(Call<int (*)()>("RecordingFinallyCalls")(), 1);
}

TEST(LoggingLibrary, MissingLibraryLeavesTheLogSilentlyOff) {
  EXPECT_EQ(CLogHelper::OpenLog(L"NoSuchLogLibrary.dll", L"", 8), 1);
  EXPECT_EQ(CLogHelper::TraceLevel(), 8);
  CLogHelper::Log(1, L"Test::Run()", L"goes nowhere");
  CLogHelper::CloseLog();
}

TEST(LoggingLibrary, TracewellWritesTheLogFile) {
  const std::string path = TestEnv::Root() + "/home/Documents/Quarne/Tessel.log";
  TestEnv::WriteFile(path, "");
  ::unlink(path.c_str());
  const std::wstring library = Platform::Utf8ToWide(TestEnv::BinDir() + "/Tracewell.dll");
  ASSERT_EQ(CLogHelper::OpenLog(library.c_str(), Platform::Utf8ToWide(path).c_str(), 2), 1);
  CLogHelper::Log(2, L"Test::Write()", L"first %d", 1);
  CLogHelper::Log(8, L"Test::Write()", L"too detailed");
  CLogHelper::Log(1, L"Test::Write()", L"%ls", std::wstring(1500, L'z').c_str());
  CLogHelper::CloseLog();

  const std::string log = TestEnv::ReadFile(path);
  EXPECT_NE(log.find("[LOG OPEN]"), std::string::npos);
  EXPECT_NE(log.find("Test::Write() first 1\n"), std::string::npos);
  EXPECT_EQ(log.find("too detailed"), std::string::npos);
  EXPECT_NE(log.find("Test::Write() " + std::string(1023, 'z') + "\n"), std::string::npos);
  EXPECT_EQ(log.find(std::string(1024, 'z')), std::string::npos);
  EXPECT_NE(log.find("[LOG CLOSE]\n"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(LoggingDebug, DebugPrintfCutsAt1023Characters) {
  testing::internal::CaptureStderr();
  DebugPrintf(L"%ls|", std::wstring(2000, L'd').c_str());
  DebugPrintf(L"trace %d\r\n", 7);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, std::string(1023, 'd') + "trace 7\r\n");
}

}  // namespace

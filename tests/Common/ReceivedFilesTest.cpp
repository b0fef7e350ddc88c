#include <gtest/gtest.h>

#include <string>

#include "Common/Paths.h"
#include "Common/ReceivedFiles.h"
#include "Platform/kernel/CodePages.h"
#include "support/TestSupport.h"

namespace {

TEST(ReceivedFileNames, OfferedNamesBecomePlainNamesInsideTheFolder) {
  const std::wstring cjk(300, L'\u6587');
  struct Case {
    std::wstring offered;
    std::wstring stored;
  } cases[] = {
      {L"report.pdf", L"report.pdf"},
      {L"../../.bashrc", L"bashrc"},
      {L"../../x", L"x"},
      {L"/home/u/.profile", L"profile"},
      {L"..\\x", L"x"},
      {L"C:\\Windows\\evil.dll", L"evil.dll"},
      {L".hidden", L"hidden"},
      {L"..", L"file"},
      {L"", L"file"},
      {L"dir/", L"file"},
      {L"a\nb\x7f\tc.txt", L"abc.txt"},
      {L"trailing. . ", L"trailing"},
      {std::wstring(300, L'n') + L".docx", std::wstring(195, L'n') + L".docx"},
      {cjk + L".txt", std::wstring(65, L'\u6587') + L".txt"},
  };
  for (const Case& c : cases) {
    const std::wstring stored = SafeAttachmentName(c.offered);
    EXPECT_EQ(stored, c.stored) << Platform::WideToUtf8(c.offered);
    EXPECT_LE(Platform::WideToUtf8(stored).size(), kMaxAttachmentNameBytes);
  }
}

TEST(ReceivedFileNames, AnExistingFileIsNeverTheTarget) {
  const std::string folder = TestEnv::Root() + "/unique/";
  const std::wstring wide = Platform::Utf8ToWide(folder);
  TestEnv::WriteFile(folder + "notes.txt", "mine");
  TestEnv::WriteFile(folder + "notes (2).txt", "mine too");
  EXPECT_EQ(UniqueFilePath(wide, L"notes.txt"), wide + L"notes (3).txt");
  EXPECT_EQ(UniqueFilePath(wide, L"other.txt"), wide + L"other.txt");
  EXPECT_EQ(NumberedFileName(L"archive", 2), L"archive (2)");
  EXPECT_EQ(NumberedFileName(L"a.b.tar", 4), L"a.b (4).tar");
}

TEST(OpenedFiles, OnlyDocumentsPicturesSoundAndVideoOpenByTheirType) {
  for (const wchar_t* path : {L"/d/a.pdf", L"/d/b.DOCX", L"/d/c.jpg", L"/d/d.mp3", L"/d/e.mp4", L"/d/f.txt"})
    EXPECT_TRUE(IsOpenableFileType(path)) << Platform::WideToUtf8(path);
  for (const wchar_t* path : {L"/d/run.sh", L"/d/app.desktop", L"/d/setup.exe", L"/d/x.bat", L"/d/page.html",
                              L"/d/tool.jar", L"/d/noext", L"/d/.pdf", L"/d/a.pdf.sh", L"/d/lib.so"})
    EXPECT_FALSE(IsOpenableFileType(path)) << Platform::WideToUtf8(path);
}

}  // namespace

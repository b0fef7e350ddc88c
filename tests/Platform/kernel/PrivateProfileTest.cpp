#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/PrivateProfile.h"
#include "support/TestSupport.h"

namespace {

class PrivateProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TestEnv::Root() + "/windows-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    setenv("TESSEL_WINDOWS_DIR", folder_.c_str(), 1);
    Platform::WindowsFolder();  // made on first use
    path_ = Platform::Utf8ToWide(folder_ + "/vaneprint.ini");
  }
  void TearDown() override { unsetenv("TESSEL_WINDOWS_DIR"); }

  std::wstring Read(const wchar_t* section, const wchar_t* key, const wchar_t* fallback = L"-", DWORD size = 255) {
    std::wstring buffer(size, L'\0');
    const DWORD length = GetPrivateProfileStringW(section, key, fallback, &buffer[0], size, path_.c_str());
    return buffer.substr(0, length);
  }

  std::string folder_;
  std::wstring path_;
};

TEST_F(PrivateProfile, SectionsAndKeysWithoutCase) {
  EXPECT_EQ(Read(L"Image_Output", L"Page_Number"), L"-");  // no file yet
  ASSERT_TRUE(WritePrivateProfileStringW(L"Image_Output", L"Page_Number", L"0", path_.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(L"IMAGE_OUTPUT", L"PAGE_NUMBER", L"3", path_.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(L"AFTER_PRINT", L"CLIENTAPP_TITLE", L"  Class room  ", path_.c_str()));
  EXPECT_EQ(Read(L"image_output", L"page_number"), L"3");
  EXPECT_EQ(Read(L"After_Print", L"ClientApp_Title"), L"Class room");
  EXPECT_EQ(Read(L"After_Print", L"missing", nullptr), L"");
  EXPECT_EQ(TestEnv::ReadFile(folder_ + "/vaneprint.ini"),
            "[Image_Output]\nPage_Number=3\n[AFTER_PRINT]\nCLIENTAPP_TITLE=  Class room  \n");
  struct stat st {};
  ASSERT_EQ(stat((folder_ + "/vaneprint.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PrivateProfile, ValuesAsFilesHoldThem) {
  TestEnv::WriteFile(folder_ + "/vaneprint.ini",
                     "; settings\r\n[Image_Output]\r\n IMAGE_OUTPUT_FORMAT = 220 \r\nJpeg_Quality=80abc\r\n"
                     "Show_Process=yes\r\nNEXT_IMAGE_FILE_COUNT=-4\r\nIMAGE_FILE_PREFIX=\"VANE \"\r\n\r\n[Other]\r\nA=1\r\n");
  EXPECT_EQ(GetPrivateProfileIntW(L"Image_Output", L"IMAGE_OUTPUT_FORMAT", 101, path_.c_str()), 220u);
  EXPECT_EQ(GetPrivateProfileIntW(L"Image_Output", L"Jpeg_Quality", 5, path_.c_str()), 80u);
  EXPECT_EQ(GetPrivateProfileIntW(L"Image_Output", L"Show_Process", 1, path_.c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileIntW(L"Image_Output", L"NEXT_IMAGE_FILE_COUNT", 7, path_.c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileIntW(L"Image_Output", L"No_Margin", 7, path_.c_str()), 7u);
  EXPECT_EQ(Read(L"Image_Output", L"IMAGE_FILE_PREFIX"), L"VANE ");
  EXPECT_EQ(Read(L"Other", L"A"), L"1");
  EXPECT_EQ(Read(L"Image_Output", L"A"), L"-");  // keys belong to their section

  // A new key goes to the end of its section, before the blank line.
  ASSERT_TRUE(WritePrivateProfileStringW(L"image_output", L"Page_Number", L"2", path_.c_str()));
  const std::string text = TestEnv::ReadFile(folder_ + "/vaneprint.ini");
  EXPECT_NE(text.find("IMAGE_FILE_PREFIX=\"VANE \"\nPage_Number=2\n\n[Other]"), std::string::npos) << text;
}

TEST_F(PrivateProfile, LongValuesAreCutToTheBuffer) {
  const std::wstring value(300, L'x');
  ASSERT_TRUE(WritePrivateProfileStringW(L"Image_Output", L"First_Image_File_This_Session", value.c_str(),
                                         path_.c_str()));
  EXPECT_EQ(Read(L"Image_Output", L"First_Image_File_This_Session", L"", 255), value.substr(0, 254));
  EXPECT_EQ(Read(L"Image_Output", L"First_Image_File_This_Session", L"", 301), value);
}

TEST_F(PrivateProfile, KeysAndSectionsAreRemoved) {
  WritePrivateProfileStringW(L"A", L"one", L"1", path_.c_str());
  WritePrivateProfileStringW(L"A", L"two", L"2", path_.c_str());
  WritePrivateProfileStringW(L"B", L"three", L"3", path_.c_str());
  ASSERT_TRUE(WritePrivateProfileStringW(L"a", L"ONE", nullptr, path_.c_str()));
  EXPECT_EQ(Read(L"A", L"one"), L"-");
  EXPECT_EQ(Read(L"A", L"two"), L"2");
  ASSERT_TRUE(WritePrivateProfileStringW(L"A", nullptr, nullptr, path_.c_str()));
  EXPECT_EQ(TestEnv::ReadFile(folder_ + "/vaneprint.ini"), "[B]\nthree=3\n");
}

TEST_F(PrivateProfile, LineBreaksCannotAddKeys) {
  for (const wchar_t* value : {L"x\nShow_Process=0", L"x\r[AFTER_PRINT]"}) {
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringW(L"Image_Output", L"IMAGE_FILE_PREFIX", value, path_.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_FALSE(WritePrivateProfileStringW(L"Image_Output", L"a=b", L"1", path_.c_str()));
  EXPECT_FALSE(TestEnv::FileExists(folder_ + "/vaneprint.ini"));
}

TEST_F(PrivateProfile, FilesWithoutAFolderLieInTheWindowsFolder) {
  ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"k", L"v", L"vane.ini"));
  EXPECT_EQ(TestEnv::ReadFile(folder_ + "/vane.ini"), "[S]\nk=v\n");
}

TEST(KnownFolders, WindowsAndSystemFoldersHaveRoots) {
  const std::string root = TestEnv::Root();
  unsetenv("TESSEL_WINDOWS_DIR");
  unsetenv("TESSEL_SYSTEM_DIR");
  wchar_t buffer[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH);
  const std::wstring byDefault = Platform::Utf8ToWide(Platform::GetEnv("XDG_DATA_HOME") + "/tessel/windows");
  EXPECT_EQ(std::wstring(buffer, length), byDefault);
  ASSERT_EQ(GetSystemDirectoryW(buffer, MAX_PATH), byDefault.size() + 9);
  EXPECT_EQ(std::wstring(buffer), byDefault + L"/system32");
  EXPECT_TRUE(TestEnv::FileExists(Platform::WideToUtf8(byDefault + L"/system32")));

  setenv("TESSEL_WINDOWS_DIR", (root + "/win/").c_str(), 1);
  setenv("TESSEL_SYSTEM_DIR", (root + "/sys").c_str(), 1);
  EXPECT_EQ(Platform::WindowsFolder(), Platform::Utf8ToWide(root + "/win"));
  EXPECT_EQ(Platform::SystemFolder(), Platform::Utf8ToWide(root + "/sys"));
  wchar_t small[4] = L"abc";
  EXPECT_EQ(GetSystemDirectoryW(small, 4), root.size() + 5);  // the size it needs, nothing copied
  EXPECT_STREQ(small, L"abc");
  TestEnv::WriteFile(root + "/plainfile", "x");
  setenv("TESSEL_WINDOWS_DIR", (root + "/plainfile").c_str(), 1);
  EXPECT_EQ(GetWindowsDirectoryW(buffer, MAX_PATH), 0u);
  unsetenv("TESSEL_WINDOWS_DIR");
  unsetenv("TESSEL_SYSTEM_DIR");
}

}  // namespace

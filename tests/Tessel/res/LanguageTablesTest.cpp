// The language tables shipped in the resource library: every language loads, and every language
// has a text for every key, so no user sees a bare key in one language only.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Common/LanguageTable.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/resources/Resources.h"
#include "support/TestSupport.h"

namespace {

class ResourcesLanguages : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW((Platform::Utf8ToWide(TestEnv::BinDir()) + L"/ResDll.dll").c_str());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  std::string Table(const wchar_t* code) {
    HRSRC found = FindResourceW(module_, code, L"xml");
    if (!found || SizeofResource(module_, found) == 0) return std::string();
    return std::string(static_cast<const char*>(LockResource(LoadResource(module_, found))), SizeofResource(module_, found));
  }
  HMODULE module_ = nullptr;
};

std::set<std::wstring> Keys(const std::string& xml) {
  std::set<std::wstring> keys;
  for (const auto& entry : ParseKeyValueXml(Platform::Utf8ToWide(xml))) keys.insert(entry.first);
  return keys;
}

TEST_F(ResourcesLanguages, EveryLanguageLoadsWithTheSameKeys) {
  const std::set<std::wstring> english = Keys(Table(L"ENG"));
  ASSERT_TRUE(english.count(L"ERROR_INITCLIENT_FAILED"));
  ASSERT_TRUE(english.count(L"MSGBOX_DEFAULTCAPTION"));
  for (const wchar_t* code : {L"CHS", L"CHT", L"ENG", L"JPN"}) {
    const std::string xml = Table(code);
    CLanguageTable table;
    ASSERT_EQ(table.LoadXml(xml.data(), static_cast<int>(xml.size())), 1) << Platform::WideToUtf8(code);
    EXPECT_EQ(Keys(xml), english) << Platform::WideToUtf8(code);
    EXPECT_NE(table.GetText(L"ERROR_INITCLIENT_FAILED"), L"ERROR_INITCLIENT_FAILED");
  }
  EXPECT_EQ(FindResourceW(module_, L"unsupport", L"xml"), nullptr);
}

// The progress and result codes of the file tasks are shown through these keys.
TEST_F(ResourcesLanguages, EveryShareFileCodeHasATextInEveryLanguage) {
  const wchar_t* const keys[] = {
      L"ERROR_SF_SUCCESS",          L"ERROR_SF_ZIPFILE",        L"ERROR_SF_ZIPFAILED",  L"ERROR_SF_UNZIP",
      L"ERROR_SF_UNZIPFAILED",      L"ERROR_SF_INVALIDFILE",    L"ERROR_SF_UPLOAD",     L"ERROR_SF_UPLOADFAILED",
      L"ERROR_SF_DOWNLOAD",         L"ERROR_SF_DOWNLOADFAILED", L"ERROR_SF_COPYFAILED", L"ERROR_SF_INVALIDSERVER",
      L"ERROR_SF_CREATEPROCFAILED", L"ERROR_SF_CONVERTPPT",     L"ERROR_SF_PRINTFILE",  L"ERROR_SF_TIMEOUT"};
  for (const wchar_t* code : {L"CHS", L"CHT", L"ENG", L"JPN"}) {
    const std::string xml = Table(code);
    CLanguageTable table;
    ASSERT_EQ(table.LoadXml(xml.data(), static_cast<int>(xml.size())), 1) << Platform::WideToUtf8(code);
    for (const wchar_t* key : keys) {
      const std::wstring text = table.GetText(key);
      EXPECT_FALSE(text.empty() || text == key) << Platform::WideToUtf8(code) << " " << Platform::WideToUtf8(key);
    }
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/kernel/Kernel.h"
#include "Platform/resources/Resources.h"
#include "support/TestSupport.h"

namespace {

class ResourcesLibrary : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW((Platform::Utf8ToWide(TestEnv::BinDir()) + L"/EngineTestRes.dll").c_str());
    ASSERT_NE(module_, nullptr) << "libEngineTestRes.so is not in " << TestEnv::BinDir();
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  std::string Bytes(LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(module_, name, type);
    if (!found) return std::string();
    const char* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
    return std::string(data, SizeofResource(module_, found));
  }
  HMODULE module_ = nullptr;
};

TEST_F(ResourcesLibrary, FindsAFileByNameAndTypeWithoutRegardToCase) {
  std::string source = TestEnv::ReadFile(TestEnv::SourceDir() + "/tests/Platform/htmlayout/res/enginetest.png");
  ASSERT_FALSE(source.empty());
  for (auto [name, type] : {std::pair{L"enginetest", L"png"}, {L"EngineTest", L"PNG"}}) {
    EXPECT_EQ(Bytes(name, type), source) << Platform::WideToUtf8(name);
  }
  // Text resources can be read up to a NUL that follows the counted bytes.
  HRSRC page = FindResourceW(module_, L"enginetest", L"htm");
  ASSERT_NE(page, nullptr);
  const char* text = static_cast<const char*>(LockResource(LoadResource(module_, page)));
  EXPECT_EQ(std::strlen(text), SizeofResource(module_, page));
}

TEST_F(ResourcesLibrary, MissingNamesAndTypesAreNotFound) {
  struct Case {
    LPCWSTR name;
    LPCWSTR type;
    DWORD error;
  } cases[] = {
      {L"nosuchpage", L"htm", ERROR_RESOURCE_NAME_NOT_FOUND},
      {L"enginetest", L"gif", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {L"enginetest.png", L"png", ERROR_RESOURCE_NAME_NOT_FOUND},
      {L"", L"htm", ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FindResourceW(module_, c.name, c.type), nullptr) << Platform::WideToUtf8(c.name);
    EXPECT_EQ(GetLastError(), c.error) << Platform::WideToUtf8(c.name);
  }
  EXPECT_EQ(FindResourceW(module_, nullptr, L"htm"), nullptr);
  EXPECT_EQ(LoadResource(module_, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(module_, nullptr), 0u);
}

TEST(ResourcesModules, AModuleWithoutATableHasNoResources) {
  // The test program carries no resource table of its own.
  SetLastError(0);
  EXPECT_EQ(FindResourceW(nullptr, L"enginetest", L"png"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
}

}  // namespace

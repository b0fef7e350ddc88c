// The resource library as the client binds it: resources named like files ("CHS.xml").
#include <gtest/gtest.h>

#include <string>

#include "Common/LibResource.h"
#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

TEST(ResourcesLibResource, FindsResourcesNamedLikeFiles) {
  CLibResource library((Platform::Utf8ToWide(TestEnv::BinDir()) + L"/ResDll.dll").c_str());
  ASSERT_TRUE(library.IsLoaded());
  const CLibResource::Data chs = library.LoadFileResource(L"CHS.xml");
  ASSERT_TRUE(chs);
  EXPECT_EQ(std::string(static_cast<const char*>(chs.bytes), 5), "<?xml");

  const std::wstring longName = std::wstring(96, L'a') + L".xml";  // 100 characters
  for (const std::wstring& name : {std::wstring(L"unsupport.xml"), std::wstring(L"CHS"), std::wstring(L"CHS.htm"), longName})
    EXPECT_FALSE(library.LoadFileResource(name.c_str())) << Platform::WideToUtf8(name);
  EXPECT_FALSE(library.LoadFileResource(nullptr));
}

// A library that did not load finds nothing, not even in the program itself.
TEST(ResourcesLibResource, AMissingLibraryFindsNothing) {
  CLibResource missing(L"NoSuchResources.dll");
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_EQ(missing.GetModule(), nullptr);
  EXPECT_FALSE(missing.LoadFileResource(L"CHS.xml"));
}

}  // namespace

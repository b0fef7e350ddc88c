#include <gtest/gtest.h>

#include <string>

#include "Common/DllProxy.h"
#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

TEST(FilesDllProxy, BindsExportsOfALoadedLibrary) {
  const std::wstring path = Platform::Utf8ToWide(TestEnv::TestBinDir() + "/Common/RecordingLog.dll");
  CDllProxyImpl proxy(path.c_str());
  ASSERT_EQ(proxy.IsLoaded(), 1);
  auto count = proxy.GetProcAs<int (*)()>("RecordingCount");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(proxy.GetProc("NoSuchExport"), nullptr);
  EXPECT_EQ(proxy.GetProc(nullptr), nullptr);
}

TEST(FilesDllProxy, MissingLibraryFindsNothing) {
  CDllProxyImpl missing(L"NoSuchLibrary.dll");
  EXPECT_EQ(missing.IsLoaded(), 0);
  EXPECT_EQ(missing.GetProc("InitialLog"), nullptr);
  CDllProxyImpl unnamed(nullptr);
  EXPECT_EQ(unnamed.IsLoaded(), 0);
}

}  // namespace

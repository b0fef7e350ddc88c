// The settings the login tests share: one writable configuration file in the process's store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/ConfigMgr.h"
#include "support/TestSupport.h"

namespace LoginTest {

// The process's configuration with one writable file, so a test can set the keys it needs.
inline CConfigMgr& Config() {
  static const bool added = [] {
    const std::string path = TestEnv::Root() + "/config/Default.cfg";
    TestEnv::WriteFile(path, "<Root><Section value=\"domain\"/><Section value=\"url\"/></Root>");
    return GetAppConfig()->AddFile(std::wstring(path.begin(), path.end()).c_str(), L"", 0);
  }();
  EXPECT_TRUE(added);
  return *GetAppConfig();
}

inline void SetRoots(const std::vector<std::wstring>& values) {
  for (size_t n = 0; n < 8; ++n) {
    const std::wstring key = L"root_" + std::to_wstring(n);
    Config().SetString(L"domain", key.c_str(), n < values.size() ? values[n].c_str() : L"");
  }
}

}  // namespace LoginTest

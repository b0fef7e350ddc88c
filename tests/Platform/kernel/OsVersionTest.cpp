#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdio>

#include "Platform/kernel/Kernel.h"

namespace {

TEST(KernelOsVersion, TheKernelReleaseGivesMajorMinorAndBuild) {
  utsname names;
  ASSERT_EQ(uname(&names), 0);
  unsigned major = 0, minor = 0, build = 0;
  ASSERT_GE(std::sscanf(names.release, "%u.%u.%u", &major, &minor, &build), 2) << names.release;
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  ASSERT_TRUE(GetVersionExW(&version));
  EXPECT_EQ(version.dwMajorVersion, major) << names.release;
  EXPECT_EQ(version.dwMinorVersion, minor) << names.release;
  EXPECT_EQ(version.dwBuildNumber, build) << names.release;
  EXPECT_EQ(version.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(version.dwOSVersionInfoSize, sizeof version);
}

TEST(KernelOsVersion, AStructureOfAnotherSizeIsRefused) {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version - 1;
  SetLastError(0);
  EXPECT_FALSE(GetVersionExW(&version));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(version.dwMajorVersion, 0u);
  EXPECT_FALSE(GetVersionExW(nullptr));
}

}  // namespace

// The sanitizer build runs the given suites cleanly: `scripts/test --sanitize -R <suites>` (an
// address, leak or undefined-behaviour report fails the test that caused it, and so this one).
// It needs build-sanitize/, which `scripts/test --sanitize` makes; without it the test skips.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/TestSupport.h"

namespace {

// Decoders of peer input, the configuration store and a transport over loopback.
const char kSuites[] = "^(CmdLine|ConfigStore|FilePacking|MsgrRecords|RootRecords|FuzzRegressions)";

TEST(SanitizerBuild, SuitesRunCleanUnderAddressAndUndefinedBehaviourSanitizers) {
#ifdef TESSEL_SANITIZED
  GTEST_SKIP() << "this is the sanitizer build itself: the check runs from the ordinary build";
#endif
  const std::string source = TestEnv::SourceDir();
  if (!TestEnv::FileExists(source + "/build-sanitize/CMakeCache.txt")) {
    GTEST_SKIP() << "no sanitizer build here: run scripts/test --sanitize first";
  }
  const std::string command = "cd '" + source + "' && TESSEL_JOBS=4 scripts/test --sanitize -R '" + kSuites + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buffer;
  for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("100% tests passed"), std::string::npos) << output;
}

}  // namespace

// Every fuzz target is a program of the fuzz build and is named in the README's list; where the
// fuzz build is there (build-fuzz/, which `scripts/build --fuzz fuzz_targets` makes), its program
// reads each of the target's seeds once, with the sanitizers of that build, without a report.
// Without the fuzz build the run is skipped, and says so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "support/TestSupport.h"

namespace {

std::string Run(const std::string& command, int* status) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return std::string();
  std::string output;
  std::array<char, 4096> buffer;
  for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), n);
  *status = pclose(pipe);
  return output;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The seeds as files, in the order the corpus generator writes them; the arguments naming them.
std::string WriteSeeds(const Fuzz::Target& target, size_t* count) {
  const std::vector<std::string> seeds = target.seeds();
  std::string arguments;
  for (size_t i = 0; i < seeds.size(); ++i) {
    const std::string path = TestEnv::Root() + "/seeds-" + target.name + "-" + std::to_string(i + 1);
    TestEnv::WriteFile(path, seeds[i]);
    arguments += " '" + path + "'";
  }
  *count = seeds.size();
  return arguments;
}

void Check(const char* name) {
  const Fuzz::Target* target = Fuzz::FindTarget(name);
  ASSERT_NE(target, nullptr);
  const std::string source = TestEnv::SourceDir();
  EXPECT_NE(TestEnv::ReadFile(source + "/fuzz/CMakeLists.txt").find("tessel_fuzz_target(" + std::string(name) + " "),
            std::string::npos)
      << "fuzz/CMakeLists.txt makes no program of the target";
  EXPECT_NE(TestEnv::ReadFile(source + "/README.md").find("`" + std::string(name) + "`"), std::string::npos)
      << "the README's list of fuzz targets does not name it";

  if (!TestEnv::FileExists(source + "/build-fuzz/CMakeCache.txt")) {
    GTEST_SKIP() << "no fuzz build here: run scripts/build --fuzz fuzz_targets";
  }
  const std::string program = source + "/build-fuzz/fuzz/fuzz_" + name;
  ASSERT_TRUE(TestEnv::FileExists(program)) << "the fuzz build lacks it: run scripts/build --fuzz fuzz_targets";
  size_t seeds = 0;
  const std::string arguments = WriteSeeds(*target, &seeds);
  const std::string options = "ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions='" + source +
                              "/scripts/lsan-suppressions.txt':print_suppressions=0 "
                              "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ";
  int status = 0;
  const std::string output = Run(options + "'" + program + "' -timeout=30 -rss_limit_mb=2048" + arguments, &status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_EQ(Count(output, "Executed "), seeds) << output;
  EXPECT_EQ(output.find("broken promise"), std::string::npos) << output;
  EXPECT_EQ(output.find("==ERROR"), std::string::npos) << output;
}

#define TESSEL_FUZZ_TARGET_TEST(name) \
  TEST(FuzzTargets, name) { Check(#name); }
TESSEL_FUZZ_TARGET_LIST(TESSEL_FUZZ_TARGET_TEST)

}  // namespace

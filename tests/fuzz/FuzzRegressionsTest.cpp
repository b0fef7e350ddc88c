// Every input a fuzz target ever failed on is kept under fuzz/regressions/<target>/ as hex text
// (blanks and lines starting with "#" ignored) and replayed here, with the seeds the corpus
// generator writes for the target. A broken promise aborts the replay and fails its test.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "support/TestSupport.h"

namespace {

std::vector<uint8_t> FromHex(const std::string& text) {
  std::vector<uint8_t> bytes;
  std::string digits;
  bool comment = false;
  for (char c : text) {
    if (c == '\n') comment = false;
    else if (c == '#' && digits.empty()) comment = true;
    if (comment || !std::isxdigit(static_cast<unsigned char>(c))) continue;
    digits += c;
    if (digits.size() == 2) {
      bytes.push_back(static_cast<uint8_t>(std::stoi(digits, nullptr, 16)));
      digits.clear();
    }
  }
  EXPECT_TRUE(digits.empty()) << "an odd number of hex digits";
  return bytes;
}

std::vector<std::string> KeptInputs(const std::string& target) {
  std::vector<std::string> paths;
  const std::string folder = TestEnv::SourceDir() + "/fuzz/regressions/" + target + "/";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return paths;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".hex") == 0) paths.push_back(folder + name);
  }
  closedir(dir);
  std::sort(paths.begin(), paths.end());
  return paths;
}

void Replay(const char* name) {
  const Fuzz::Target* target = Fuzz::FindTarget(name);
  ASSERT_NE(target, nullptr);
  for (const std::string& path : KeptInputs(name)) {
    // Said before the replay: a broken promise ends the program.
    std::fprintf(stderr, "replaying %s\n", path.c_str());
    const std::vector<uint8_t> input = FromHex(TestEnv::ReadFile(path));
    target->run(input.data(), input.size());
  }
  const std::vector<std::string> seeds = target->seeds();
  EXPECT_FALSE(seeds.empty());
  for (const std::string& seed : seeds) target->run(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
}

#define TESSEL_FUZZ_REPLAY_TEST(name) \
  TEST(FuzzRegressions, name) { Replay(#name); }
TESSEL_FUZZ_TARGET_LIST(TESSEL_FUZZ_REPLAY_TEST)

}  // namespace

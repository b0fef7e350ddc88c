// Received packs and zip archives unpacked into their folder. Promise: nothing is written outside
// the target folder, and a pack's output names a file right inside it.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "FuzzTarget.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/meeting/FilePacking.h"
#include "Tessel/core/Tools.h"

namespace {

// Removed and made again for every input: the check walks all of it.
std::string Base() {
  static const std::string base = Fuzz::OwnFolder("unpack-fuzz");
  return base;
}

using Fuzz::ReadFile;
using Fuzz::WriteFile;

// Every path below the base must be one of the inputs or lie inside the target folder.
std::string g_target;
std::string g_inputs[2];
int CheckInside(const char* path, const struct stat*, int, struct FTW*) {
  const std::string p(path);
  if (p + "/" == Base() || p + "/" == g_target || p == g_inputs[0] || p == g_inputs[1]) return 0;
  FUZZ_CHECK(p.compare(0, g_target.size(), g_target) == 0);
  return 0;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

}  // namespace

TESSEL_FUZZ_TARGET(Unpack) {
  const std::string bytes = Fuzz::Bytes(data, size);
  g_target = Base() + "in/";
  g_inputs[0] = g_target + "p.zip";
  g_inputs[1] = Base() + "a.zip";
  mkdir(Base().c_str(), 0700);
  mkdir(g_target.c_str(), 0700);
  WriteFile(g_inputs[0], bytes);
  WriteFile(g_inputs[1], bytes);

  std::wstring out;
  if (UnpackReceivedFile(Platform::Utf8ToWide(g_inputs[0]), out) == 0) {
    const std::string written = Platform::WideToUtf8(out);
    FUZZ_CHECK(written.compare(0, g_target.size(), g_target) == 0);
    FUZZ_CHECK(written.find('/', g_target.size()) == std::string::npos);
  }
  CTools::UnzipFile(Platform::Utf8ToWide(g_inputs[1]).c_str(), Platform::Utf8ToWide(g_target + "x").c_str());
  nftw(Base().c_str(), CheckInside, 16, FTW_PHYS);
  nftw(Base().c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  return 0;
}

TESSEL_FUZZ_SEEDS(Unpack) {
  const std::string folder = Base() + "seed/";
  mkdir(Base().c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  mkdir((folder + "tree").c_str(), 0700);
  mkdir((folder + "tree/sub").c_str(), 0700);
  WriteFile(folder + "tree/a.txt", "first file, first file, first file");
  WriteFile(folder + "tree/sub/b.bin", std::string("\0\1\2\3", 4));
  std::wstring pack = Platform::Utf8ToWide(folder + "a.txt.zip");
  PackFileForSend(Platform::Utf8ToWide(folder + "tree/a.txt"), pack);
  CTools::ZipFolder(Platform::Utf8ToWide(folder + "tree").c_str(), Platform::Utf8ToWide(folder + "tree.zip").c_str());
  std::vector<std::string> seeds = {ReadFile(folder + "a.txt.zip"), ReadFile(folder + "tree.zip")};
  nftw(Base().c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  return seeds;
}

// The corpus generator: writes the seeds of every fuzz target, made by the project's own encoders,
// into <folder>/<target>/seed-<n> (scripts/fuzz calls it before a run).
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "FuzzTargets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: FuzzCorpus <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  mkdir(folder.c_str(), 0755);
  for (const Fuzz::Target& target : Fuzz::Targets()) {
    const std::string into = folder + "/" + target.name;
    mkdir(into.c_str(), 0755);
    int n = 0;
    for (const std::string& seed : target.seeds()) {
      const std::string path = into + "/seed-" + std::to_string(++n);
      FILE* file = std::fopen(path.c_str(), "wb");
      if (!file || std::fwrite(seed.data(), 1, seed.size(), file) != seed.size()) {
        std::fprintf(stderr, "FuzzCorpus: cannot write %s\n", path.c_str());
        return 1;
      }
      std::fclose(file);
    }
    std::printf("%s: %d seeds\n", target.name, n);
  }
  return 0;
}

// Stands in for the updater: records its arguments, one per line, in $HOME/updrift-command.txt.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* home = getenv("HOME");
  if (!home) return 1;
  const std::string path = std::string(home) + "/updrift-command.txt";
  FILE* file = fopen((path + ".new").c_str(), "w");
  if (!file) return 1;
  for (int i = 1; i < argc; ++i) fprintf(file, "%s\n", argv[i]);
  fclose(file);
  return rename((path + ".new").c_str(), path.c_str()) == 0 ? 0 : 1;
}

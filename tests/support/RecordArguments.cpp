// Records its arguments: each start appends them, one a line, and a line "--" to
// $HOME/<its file name>-arguments.txt (a start is complete once its "--" is there).
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* home = getenv("HOME");
  if (!home || argc < 1) return 1;
  std::string name = argv[0];
  name = name.substr(name.find_last_of('/') + 1);
  FILE* file = fopen((std::string(home) + "/" + name + "-arguments.txt").c_str(), "a");
  if (!file) return 1;
  for (int i = 1; i < argc; ++i) fprintf(file, "%s\n", argv[i]);
  fprintf(file, "--\n");
  return fclose(file) == 0 ? 0 : 1;
}

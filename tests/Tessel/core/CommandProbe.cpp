// Started by the URL-command tests as an allowed companion program: appends the number of
// arguments it was given to probe.log in the home folder.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char**) {
  const char* home = std::getenv("HOME");
  if (!home) return 1;
  FILE* log = std::fopen((std::string(home) + "/probe.log").c_str(), "a");
  if (!log) return 1;
  std::fprintf(log, "%d\n", argc - 1);
  std::fclose(log);
  return 0;
}

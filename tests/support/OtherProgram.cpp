#include "support/OtherProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "support/TestSupport.h"

extern char** environ;

namespace TestEnv {

OtherProgram::OtherProgram(int x, int y, int width, int height, const std::string& colour,
                           const std::string& title) {
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string program = TestBinDir() + "/Platform/user/ColourWindow";
  std::vector<std::string> args{program,         std::to_string(x), std::to_string(y), std::to_string(width),
                                std::to_string(height), colour,     title};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  output_ = out[0];
}

OtherProgram::~OtherProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (output_ >= 0) close(output_);
}

bool OtherProgram::Shown() {
  char line[16] = {};
  return pid_ > 0 && read(output_, line, sizeof line - 1) > 0 && std::string(line).find("shown") == 0;
}

}  // namespace TestEnv

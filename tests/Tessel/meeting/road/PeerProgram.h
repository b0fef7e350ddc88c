// A second client program driven by line commands on its standard input; its answers are read
// line by line up to "." while this process's own windows keep being served.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Tessel/core/CoreFixture.h"
#include "support/TestSupport.h"

extern char** environ;

class PeerProgram {
 public:
  static constexpr int kBound = 60000;  // real milliseconds, only against hangs

  explicit PeerProgram(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~PeerProgram() {
    if (to_ >= 0) {
      Ask("quit");
      close(to_);
    }
    if (pid_ > 0) {
      int status = 0;
      if (!TestEnv::WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 20000)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
    if (from_ >= 0) close(from_);
  }
  PeerProgram(const PeerProgram&) = delete;
  PeerProgram& operator=(const PeerProgram&) = delete;

  // The answer's lines up to "."; an empty command only reads.
  std::vector<std::string> Ask(const std::string& command) {
    if (!command.empty()) {
      const std::string line = command + "\n";
      if (write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    }
    std::vector<std::string> lines;
    TestEnv::WaitFor(
        [&] {
          CoreTest::Pump();
          pollfd ready{from_, POLLIN, 0};
          while (poll(&ready, 1, 10) > 0) {
            char c = 0;
            if (read(from_, &c, 1) != 1) return true;
            if (c != '\n') {
              pending_ += c;
              continue;
            }
            if (pending_ == ".") {
              pending_.clear();
              return true;
            }
            lines.push_back(pending_);
            pending_.clear();
          }
          return false;
        },
        kBound);
    return lines;
  }
  // Asks until `good` holds for the answer.
  template <class Pred>
  bool AskUntil(const std::string& command, Pred good) {
    return TestEnv::WaitFor([&] { return good(Ask(command)); }, kBound);
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string pending_;
};

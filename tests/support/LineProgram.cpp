#include "support/LineProgram.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <utility>

#include "support/CommandLoop.h"
#include "support/TestSupport.h"

extern char** environ;

namespace TestEnv {

namespace {

using Clock = std::chrono::steady_clock;

int Left(Clock::time_point deadline) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

// A file of its own in the test's folder for each program started.
std::string ErrorsFile(const std::string& program) {
  static std::atomic<int> started{0};
  const std::string name = program.substr(program.rfind('/') + 1);
  return Root() + "/" + name + "-" + std::to_string(++started) + ".stderr";
}

// This process's environment with the changes: "NAME=value" sets a variable, "-NAME" leaves one out.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& own : changes) {
      const std::string name = own[0] == '-' ? own.substr(1) + "=" : own.substr(0, own.find('=') + 1);
      replaced = replaced || entry.compare(0, name.size(), name) == 0;
    }
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& own : changes) {
    if (own[0] != '-') env.push_back(own);
  }
  return env;
}

}  // namespace

LineProgram::LineProgram(std::vector<std::string> args, std::function<void()> idle, std::string quit)
    : args_(std::move(args)), idle_(std::move(idle)), quit_(std::move(quit)), errors_(ErrorsFile(args_.at(0))) {
  Start({}, true);
}

LineProgram::LineProgram(std::vector<std::string> args, const std::vector<std::string>& environment, bool ownGroup)
    : args_(std::move(args)), errors_(ErrorsFile(args_.at(0))), ownGroup_(ownGroup), stopSignal_(SIGTERM) {
  Start(environment, false);
}

void LineProgram::Start(const std::vector<std::string>& environment, bool withInput) {
  std::vector<std::string> env = Environment(environment);
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  for (const std::string& arg : args_) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  const int errors = open(errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // A test ended by its time-out leaves nothing running: the program is told when it goes.
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    if (ownGroup_) setpgid(0, 0);
    if (withInput) dup2(in[0], 0);
    dup2(out[1], 1);
    if (errors >= 0) dup2(errors, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (errors >= 0) close(errors);
  close(in[0]);
  close(out[1]);
  if (withInput) {
    to_ = in[1];
  } else {
    close(in[1]);
  }
  from_ = out[0];
}

LineProgram::~LineProgram() {
  Stop();
  if (from_ >= 0) close(from_);
}

bool LineProgram::Send(const std::string& line) {
  if (to_ < 0) return false;
  const std::string text = line + "\n";
  return write(to_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool LineProgram::Fill(int ms) {
  if (idle_) idle_();
  pollfd ready{from_, POLLIN, 0};
  if (poll(&ready, 1, ms) <= 0) return true;
  char buffer[4096];
  const ssize_t got = read(from_, buffer, sizeof buffer);
  if (got <= 0) return false;
  pending_.append(buffer, static_cast<size_t>(got));
  return true;
}

bool LineProgram::ReadLine(std::string& line, int realTimeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(realTimeoutMs);
  for (;;) {
    const size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    // Waits of 10 ms, so that the idle work keeps going while the program thinks.
    if (from_ < 0 || Left(deadline) <= 0 || !Fill(std::min(10, Left(deadline)))) return false;
  }
}

std::vector<std::string> LineProgram::ReadUntil(const std::function<bool(const std::string&)>& last,
                                                int realTimeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(realTimeoutMs);
  std::vector<std::string> lines;
  std::string line;
  while (ReadLine(line, std::max(0, Left(deadline))) && !last(line)) lines.push_back(line);
  return lines;
}

std::string LineProgram::LineWith(const std::string& part, int realTimeoutMs) {
  std::string found;
  ReadUntil(
      [&](const std::string& line) {
        if (line.find(part) == std::string::npos) return false;
        found = line;
        return true;
      },
      realTimeoutMs);
  return found;
}

std::vector<std::string> LineProgram::Ask(const std::string& command) {
  if (!command.empty() && !Send(command)) return {};
  return ReadUntil([](const std::string& line) { return line == kAnswerEnd; });
}

bool LineProgram::AskUntil(const std::string& command, const std::function<bool(const std::vector<std::string>&)>& good) {
  return WaitFor([&] { return good(Ask(command)); }, kBound);
}

void LineProgram::Signal(int signal) const { kill(ownGroup_ ? -pid_ : pid_, signal); }

void LineProgram::Stop(int signal, int realTimeoutMs) {
  if (to_ >= 0 && !quit_.empty() && Send(quit_)) ReadUntil([](const std::string&) { return false; });
  if (to_ >= 0) close(to_);
  to_ = -1;
  if (pid_ <= 0) return;
  if (signal) Signal(signal);
  int status = 0;
  if (!WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, realTimeoutMs)) {
    Signal(SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!clean || ::testing::Test::HasFailure())
    std::fprintf(stderr, "--- %s (exit status %d) wrote on its standard error:\n%s---\n", args_[0].c_str(), status,
                 Errors().c_str());
}

std::string LineProgram::Errors() const { return ReadFile(errors_); }

}  // namespace TestEnv

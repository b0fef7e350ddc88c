// A helper program a test drives by lines: started with its arguments, commands written to its
// standard input, answers read from its standard output within a deadline while the test's own
// work goes on, and its standard error kept in a file of the test's folder and shown when the
// test failed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace TestEnv {

class LineProgram {
 public:
  // Real milliseconds an answer may take, only against hangs.
  static constexpr int kBound = 60000;

  // args[0] is the program's path; `idle` runs between reads (may be empty), so that this process's
  // own windows keep being served while it waits; `quit`, when given, is the command that asks it
  // to end.
  explicit LineProgram(std::vector<std::string> args, std::function<void()> idle = {}, std::string quit = {});
  // A program with changes to this process's environment ("NAME=value" sets a variable, "-NAME"
  // leaves one out), in a process group of its own when `ownGroup`; its standard input is this
  // process's (Send takes nothing), and Stop ends it (its group with it) with SIGTERM.
  LineProgram(std::vector<std::string> args, const std::vector<std::string>& environment, bool ownGroup);
  // Stops it.
  ~LineProgram();
  LineProgram(const LineProgram&) = delete;
  LineProgram& operator=(const LineProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // One line to its standard input; false when it did not take it.
  bool Send(const std::string& line);
  // Its next line, false when none came within `realTimeoutMs` or its output ended.
  bool ReadLine(std::string& line, int realTimeoutMs = kBound);
  // The lines before the first for which `last` holds, that one left out; what came when the
  // output ended or `realTimeoutMs` passed first.
  std::vector<std::string> ReadUntil(const std::function<bool(const std::string&)>& last, int realTimeoutMs = kBound);
  // The first line holding `part`, those before it passed over; empty when none came.
  std::string LineWith(const std::string& part, int realTimeoutMs = kBound);

  // For a program on the command loop (CommandLoop.h): the answer's lines up to its end mark; an
  // empty command only reads.
  std::vector<std::string> Ask(const std::string& command);
  // Asks until `good` holds for the answer.
  bool AskUntil(const std::string& command, const std::function<bool(const std::vector<std::string>&)>& good);

  // Sends the quit command and reads what it still writes up to the end of its output, closes its
  // standard input, sends it `signal` (0: none), gives it `realTimeoutMs` to end, kills it after
  // that, and reaps it. Its standard error goes to the test's output when it did not end by itself
  // with 0 or the test has failed. Stop() ends it as it was started to be ended.
  void Stop(int signal, int realTimeoutMs = 20000);
  void Stop() { Stop(stopSignal_); }
  // What it wrote to its standard error so far.
  std::string Errors() const;

 private:
  void Start(const std::vector<std::string>& environment, bool withInput);
  // Reads what is there into pending_ within `ms`; false at the end of its output.
  bool Fill(int ms);
  void Signal(int signal) const;

  std::vector<std::string> args_;
  std::function<void()> idle_;
  std::string quit_;
  std::string errors_;  // the file its standard error goes to
  bool ownGroup_ = false;
  int stopSignal_ = 0;
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string pending_;
};

}  // namespace TestEnv

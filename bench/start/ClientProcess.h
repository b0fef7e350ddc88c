// The client program as a person starts it: build/bin/Tessel in this program's private home,
// reached through its hidden core window, asked to end as its own windows ask.
#pragma once

#include <sys/types.h>

#include <string>

namespace Bench {

class ClientProcess {
 public:
  // Starts the program; false when it cannot be started.
  bool Start();
  // Waits until the core window takes a WM_COPYDATA (at most `ms`).
  bool WaitAnswering(int ms = 20000);
  // Hands the core a command as the URL-protocol loader does: the strings NUL-terminated.
  bool SendCommand(unsigned long id, const std::string& payload);
  // Asks it to end (logging off when online) and reaps it; killed after 10 s.
  void End();
  // User plus system time the process has used so far, in milliseconds.
  double CpuMs() const;

  ~ClientProcess() { End(); }

 private:
  pid_t pid_ = -1;
};

// A program started and reaped: what starting any process costs here.
bool RunToExit(const char* program);

// A program started here and ended (SIGTERM, then reaped) when this goes.
class Program {
 public:
  explicit Program(const std::string& path);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

}  // namespace Bench

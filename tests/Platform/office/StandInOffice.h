// A stand-in for the office program while the object lives: a shell script in the test's folder
// that records each run's arguments and either writes what it was asked to convert to (the text
// "converted") or hangs, with a child of its own, until it is ended.
#pragma once

#include <string>
#include <vector>

class StandInOffice {
 public:
  enum Kind { kConverts, kHangs };
  explicit StandInOffice(Kind kind);
  ~StandInOffice();
  StandInOffice(const StandInOffice&) = delete;
  StandInOffice& operator=(const StandInOffice&) = delete;

  // Each run's arguments, in the order of the runs.
  std::vector<std::vector<std::string>> Runs() const;
  // The process ids a hanging run wrote: its own, then its child's.
  std::vector<int> Pids() const;

 private:
  std::string folder_;
};

// Whether the process is gone (or a zombie nobody has reaped yet).
bool ProcessGone(int pid);

// An installer of its own for each test: a program folder with its "Default.xml" and the files it
// names, the machine's folders in the test's folder, the spooler stand-in as the print system,
// and a status line that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Platform/spooler/SpoolerStandIn.h"
#include "printer/installer/StatusLine.h"

struct RecordedStatus : IStatusLine {
  std::vector<std::wstring> lines;
  DWORD paused = 0;
  void ShowStatusLine(const std::wstring& label, const std::wstring& text) override {
    lines.push_back(label.empty() ? text : label + L" : " + text);
  }
  void ShowSystemError(const std::wstring& label, DWORD code) override {
    if (code) ShowStatusLine(label, SystemMessage(code));
    paused += 2000;
  }
  void Pause(DWORD ms) override { paused += ms; }
  void ShowProgress(int, int) override {}
  bool Shows(const std::wstring& line) const;
};

// A manual clock that moves on by itself, 10 ms every tenth of a real millisecond, so that the
// installer's pauses and timers pass at once.
class RunningClock {
 public:
  RunningClock();
  ~RunningClock();

 private:
  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_;
  std::atomic<bool> running_{true};
  std::thread thread_;
};

class InstallerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Folder() const { return folder_; }
  std::string ProgramFolder() const { return folder_ + "/program/"; }
  std::string SystemFolder() const { return folder_ + "/windows/system32"; }
  std::string DriverFolder() const { return folder_ + "/drivers"; }
  std::string AppDataFolder() const { return folder_ + "/data/VanePrinter/"; }
  // "Default.xml" of the program folder with these elements in its root.
  void Describe(const std::string& elements);
  // A source file of the program folder.
  void Source(const std::string& name, const std::string& contents = "x");

  std::shared_ptr<SpoolerStandIn> spooler_;
  RecordedStatus status_;

 private:
  std::string folder_;
};

// The printer element the tests use most, with its two files.
std::string DriverElement(const std::string& attributes = "tp=\"1\" msgrid=\"VANE\"",
                          const std::string& files = "<File name=\"vane\" tp=\"monitor_dll\" src=\"%PATH%/\" dst=\"%SYSTEM%/\"/>"
                                                     "<File name=\"vane.ppd\" tp=\"printer_gpd\" src=\"%PATH%/\" dst=\"%DRIVER%/\"/>");

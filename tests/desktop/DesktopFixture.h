// What the desktop roads share: an X screen of the test's own with xdotool and xwd, the test
// servers the clients log in at, the real client programs of users (a home each) started as a
// person starts them, logging in by typing, and each step's screen written to
// TESSEL_DESKTOP_SHOTS (else the test's own folder), so a person can look at the road.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "XDesktop.h"
#include "support/LineProgram.h"

namespace Desktop {

// A program started with changes to the environment; its standard output is read line by line.
using Program = TestEnv::LineProgram;
// How long a program's line or its end may take, only against hangs.
const int kLineMs = 30000, kEndMs = 10000;

// The value after `key` in a line of words ("udp=127.0.0.1:7000 tcp=..."), up to the next space.
std::string Field(const std::string& line, const std::string& key);

class RoadFixture : public testing::Test {
 protected:
  void SetUp() override;

  void Snap(const std::string& name);

  // The messenger and directory test servers, "ann" (10001) and "bob" (10002) friends of each
  // other; `directoryArgs` go on the directory's command line.
  void StartServers(const std::vector<std::string>& directoryArgs = {});
  // A client of its own home, configured against the directory, started as a person starts it;
  // `environment` adds to (or leaves out of) what the client gets, `config` are more items of
  // its configuration's "config" section.
  std::unique_ptr<Program> StartClient(const std::string& name, const std::vector<std::string>& environment = {},
                                       const std::string& config = "");
  static std::vector<std::string> Environment(const std::string& home);
  // Types into the login window's fields and presses Enter; the main window shows the name.
  void LogIn(pid_t pid, const std::string& account, const std::string& fullname);

  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Program> messenger_, directory_;
  std::string shots_, work_, root_;
  std::vector<std::string> homes_;
  Shot last_;
};

}  // namespace Desktop

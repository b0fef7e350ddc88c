// The second client of the two-client tests: the whole client, headless, in a home folder of its
// own, logged in at the test servers as the account it is given, then obeying the command loop
// (support/CommandLoop.h). Its first answer is "online <id>" or "login failed".
//
// Its command line: <program folder> <directory address> <account> <password> [<home>], the
// home a folder that a program started again with it finds as it was left (kept at the end).
#pragma once

#include <functional>
#include <string>

namespace PeerClient {

struct Peer {
  // Settings items added to the test servers' "config" section, and whole sections after it.
  std::string configItems;
  std::string sections;
  // Run once the program folder is set, before the client starts; once the client is wired, before
  // it logs in; once the commands ended, before the client closes; and after it was released.
  std::function<void()> prepare;
  std::function<void()> wired;
  std::function<void()> ended;
  std::function<void()> release;
  // A command line; false ends the program (the quit command).
  std::function<bool(const std::string&)> run;
};

// The program's main; `peer.run` gets kQuitCommand when the test's input ends. A quit command
// should log off (LogOff) before it returns false.
int Main(int argc, char** argv, const Peer& peer);
void LogOff();

}  // namespace PeerClient

// The side of a helper program that a test drives with LineProgram: command lines read from its
// standard input run one by one on its window thread, between its messages, and each is answered
// with lines on its standard output, the last one the end mark.
#pragma once

#include <functional>
#include <string>

namespace TestEnv {

// The line that ends every answer.
constexpr const char kAnswerEnd[] = ".";
// The command the program gets when its standard input ends.
constexpr const char kQuitCommand[] = "quit";

// One line of the answer.
void Answer(const std::string& line);
void Answer(const std::wstring& line);
// The end mark, flushed: the test reads the answer up to it.
void EndAnswer();

// Serves the thread's messages, running each command line as it comes with `run`, until `run`
// returns false (no end mark is written then: the program is ending); after every other command
// the end mark is written. False when the loop could not start.
bool RunCommandLoop(const std::function<bool(const std::string& line)>& run);

}  // namespace TestEnv

// What the test servers' programs share: their command line, the line that tells they are up,
// and serving until SIGINT or SIGTERM.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TestServers {

// A program's options: "--name VALUE" and lone "--name" flags. Anything else, an option without
// its value, a port out of 0..65535 or a value its reader refuses is a usage error.
class ServerOptions {
 public:
  // `usage` is the synopsis printed after "usage: ".
  explicit ServerOptions(std::string usage);

  ServerOptions& Text(const char* name, std::string& value);
  ServerOptions& Number(const char* name, int& value);
  ServerOptions& Port(const char* name, uint16_t& value);
  ServerOptions& Flag(const char* name, bool& value);
  // Each value of the option, in order; `read` returns false for one it cannot take.
  ServerOptions& Each(const char* name, std::function<bool(const std::string&)> read);

  // False, with the usage on standard error, when the arguments are not the program's. "--help"
  // prints the usage on standard output and ends the program with 0.
  bool Parse(int argc, char** argv) const;

 private:
  struct Option {
    std::string name;
    std::function<bool(const std::string&)> read;  // null for a flag
    bool* flag = nullptr;
  };

  std::string usage_;
  std::vector<Option> options_;
};

// Runs the program's body with SIGINT and SIGTERM blocked, so that they reach only WaitForStop
// and no thread the servers start; an exception is told on standard error and ends it with 1.
int Serve(const std::function<int()>& body);
// Waits for SIGINT or SIGTERM (inside Serve's body).
void WaitForStop();
// A line on standard output, flushed at once: what starts the program waits for it.
void Announce(const std::string& line);

}  // namespace TestServers

#include "servers/ServerProgram.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

namespace TestServers {

namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

ServerOptions::ServerOptions(std::string usage) : usage_(std::move(usage)) {}

ServerOptions& ServerOptions::Text(const char* name, std::string& value) {
  return Each(name, [&value](const std::string& text) {
    value = text;
    return true;
  });
}

ServerOptions& ServerOptions::Number(const char* name, int& value) {
  return Each(name, [&value](const std::string& text) {
    value = std::atoi(text.c_str());
    return true;
  });
}

ServerOptions& ServerOptions::Port(const char* name, uint16_t& value) {
  return Each(name, [&value](const std::string& text) {
    const int port = std::atoi(text.c_str());
    if (port < 0 || port > 65535) return false;
    value = static_cast<uint16_t>(port);
    return true;
  });
}

ServerOptions& ServerOptions::Flag(const char* name, bool& value) {
  options_.push_back(Option{name, nullptr, &value});
  return *this;
}

ServerOptions& ServerOptions::Each(const char* name, std::function<bool(const std::string&)> read) {
  options_.push_back(Option{name, std::move(read), nullptr});
  return *this;
}

bool ServerOptions::Parse(int argc, char** argv) const {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::printf("usage: %s\n", usage_.c_str());
      std::exit(0);
    }
    const Option* found = nullptr;
    for (const Option& option : options_)
      if (option.name == argv[i]) found = &option;
    bool good = found != nullptr;
    if (good && found->flag) {
      *found->flag = true;
    } else if (good) {
      good = i + 1 < argc && found->read(argv[++i]);
    }
    if (!good) {
      std::fprintf(stderr, "usage: %s\n", usage_.c_str());
      return false;
    }
  }
  return true;
}

int Serve(const std::function<int()>& body) {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    return body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

void WaitForStop() {
  const sigset_t signals = StopSignals();
  int received = 0;
  sigwait(&signals, &received);
}

void Announce(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace TestServers

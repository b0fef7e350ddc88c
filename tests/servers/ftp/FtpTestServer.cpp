#include "servers/ftp/FtpTestServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace TestFtp {

Server::Server(const std::string& folder, const std::string& user, const std::string& password)
    : folder_(folder), log_(folder + ".commands.log") {
  std::vector<std::string> extra = {host_, "0"};
  if (!user.empty()) {
    extra.push_back(user);
    extra.push_back(password);
  }
  Start(extra);
}

Server::Server(const std::string& folder, const std::string& host, unsigned short port)
    : folder_(folder), log_(folder + ".commands.log"), host_(host) {
  Start({host_, std::to_string(port)});
}

void Server::Start(const std::vector<std::string>& extra) {
  int toServer[2];
  int fromServer[2];
  if (pipe2(toServer, O_CLOEXEC) != 0) return;
  if (pipe2(fromServer, O_CLOEXEC) != 0) {
    close(toServer[0]);
    close(toServer[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
  posix_spawn_file_actions_addclose(&actions, toServer[1]);
  posix_spawn_file_actions_addclose(&actions, fromServer[0]);
  std::vector<std::string> args = {"/usr/bin/python3", FTP_SERVER_SCRIPT, folder_, log_};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toServer[0]);
  close(fromServer[1]);
  input_ = toServer[1];
  if (spawned != 0) {
    close(fromServer[0]);
    return;
  }
  pid_ = pid;
  FILE* output = fdopen(fromServer[0], "r");
  unsigned port = 0;
  if (output && fscanf(output, "%u", &port) == 1) port_ = static_cast<unsigned short>(port);
  if (output) fclose(output);
}

Server::~Server() {
  if (input_ >= 0) close(input_);  // the server ends when its input closes
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

std::string Server::Host() const { return host_ + ":" + std::to_string(port_); }

std::vector<std::string> Server::Commands() const {
  std::vector<std::string> commands;
  std::ifstream log(log_);
  for (std::string line; std::getline(log, line);) commands.push_back(line);
  return commands;
}

}  // namespace TestFtp

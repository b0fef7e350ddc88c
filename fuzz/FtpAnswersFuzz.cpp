// What a meeting's file server answers a download over FTP: a server of this target on loopback
// answers each command of the control connection with the input's reply to it ("%P" stands for the
// port of its passive data connection) and sends the input's data over the data connection.
// Promise: the download gives the file in the temporary folder under the link's own name, holding
// what the server sent (up to the size it announced), or nothing at all: no staging file, no part
// of a file and nothing else in that folder.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common/Paths.h"
#include "FuzzFiles.h"
#include "FuzzLoopback.h"
#include "FuzzTarget.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/meeting/FtpTransfer.h"

namespace {

const char kDataMark[] = "--data--";

// An accepted connection, or -1 when none comes within a second.
int AcceptSoon(int listener) {
  pollfd ready{listener, POLLIN, 0};
  return poll(&ready, 1, 1000) > 0 ? Fuzz::AcceptNow(listener) : -1;
}

// One command line, or empty when the client is gone, or silent for a tenth of a second: it
// sends its next command at once, unless it waits for more of a reply, which does not come.
std::string Command(int s) {
  std::string line;
  char c = 0;
  while (line.size() < 4096) {
    pollfd ready{s, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0 || recv(s, &c, 1, 0) != 1) return std::string();
    if (c == '\n') return line;
    if (c != '\r') line += c;
  }
  return line;
}

// The script, as lines: the first the greeting, each other "<command> <reply line>" (the lines of
// one command make its reply; DONE is the reply once a transfer's data went), then a line
// "--data--" and the data. A command without a reply gets 502.
struct Script {
  std::string greeting;
  std::map<std::string, std::string> replies;
  std::string data;
};

Script Parse(const std::string& input) {
  Script script;
  size_t at = 0;
  for (bool first = true; at < input.size(); first = false) {
    const size_t end = input.find('\n', at);
    const std::string line = input.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? input.size() : end + 1;
    if (line == kDataMark) {
      script.data = input.substr(at);
      break;
    }
    if (first) {
      script.greeting = line + "\r\n";
      continue;
    }
    const size_t space = line.find(' ');
    script.replies[line.substr(0, space)] += (space == std::string::npos ? "" : line.substr(space + 1)) + "\r\n";
  }
  return script;
}

std::string Reply(const Script& script, const std::string& command, int port) {
  const auto found = script.replies.find(command);
  std::string reply = found == script.replies.end() ? "502 not here\r\n" : found->second;
  for (size_t at; (at = reply.find("%P")) != std::string::npos;) reply.replace(at, 2, std::to_string(port));
  return reply;
}

// Serves one control connection by the script until the client leaves or falls silent; a
// passive command opens the data connection, which takes the data once a transfer is answered.
void Serve(int control, const Script& script) {
  Fuzz::SendAll(control, script.greeting);
  int data = -1;
  for (std::string line; !(line = Command(control)).empty();) {
    const std::string command = line.substr(0, line.find(' '));
    int port = 0;
    if (command == "EPSV" || command == "PASV") {
      if (data >= 0) close(data);
      data = Fuzz::ListenOnLoopback(&port);
    }
    const std::string reply = Reply(script, command, port);
    Fuzz::SendAll(control, reply);
    if (command == "QUIT") break;
    // A preliminary reply to a transfer opens its data connection.
    if ((command == "RETR" || command == "LIST" || command == "NLST") && data >= 0 && reply[0] == '1') {
      const int connection = AcceptSoon(data);
      if (connection >= 0) {
        Fuzz::SendAll(connection, script.data);
        close(connection);
      }
      close(data);
      data = -1;
      Fuzz::SendAll(control, Reply(script, "DONE", 0));
    }
  }
  if (data >= 0) close(data);
  close(control);
}

// The file server: each connection served by the script last set.
class FileServer {
 public:
  FileServer() : listener_(Fuzz::ListenOnLoopback(&port_)) {
    std::thread([this] {
      for (;;) {
        const int control = Fuzz::AcceptNow(listener_);
        if (control < 0) continue;
        Script script;
        {
          std::lock_guard<std::mutex> hold(lock_);
          script = script_;
        }
        Serve(control, script);
      }
    }).detach();
  }
  void Set(const Script& script) {
    std::lock_guard<std::mutex> hold(lock_);
    script_ = script;
  }
  int Port() const { return port_; }

 private:
  int port_ = 0;
  const int listener_;
  std::mutex lock_;
  Script script_;
};

FileServer& Server() {
  static FileServer* server = new FileServer;  // its thread serves until the process ends
  return *server;
}

}  // namespace

TESSEL_FUZZ_TARGET(FtpAnswers) {
  const Script script = Parse(Fuzz::Bytes(data, size));
  Server().Set(script);
  const std::string folder = Platform::WideToUtf8(GetTempFolder());
  const std::string local = folder + "lecture.bin";
  for (const std::string& name : Fuzz::Entries(folder)) std::remove((folder + name).c_str());
  const std::string url = "ftp://127.0.0.1:" + std::to_string(Server().Port()) + "/uploaddatadir/lecture.bin";
  const std::wstring path = FtpDownloadFile(Platform::Utf8ToWide(url).c_str(), nullptr, nullptr);
  if (path.empty()) {
    FUZZ_CHECK(Fuzz::Entries(folder).empty());
    return 0;
  }
  FUZZ_CHECK(Platform::WideToUtf8(path) == local);
  FUZZ_CHECK(Fuzz::Entries(folder) == std::vector<std::string>{"lecture.bin"});
  // All the data, or as much of it as the size the server announced (the client reads no more).
  const std::string saved = Fuzz::ReadFile(local);
  FUZZ_CHECK(!saved.empty() && script.data.compare(0, saved.size(), saved) == 0);
  return 0;
}

TESSEL_FUZZ_SEEDS(FtpAnswers) {
  // A server's answers to an anonymous download: the size, then the file.
  const std::string answers = "220 file server ready\nUSER 331 guest login ok, send your address\nPASS 230 logged in\n"
                              "PWD 257 \"/\"\nCWD 250 CWD ok\nEPSV 229 Entering Extended Passive Mode (|||%P|)\n"
                              "TYPE 200 Type set to I\nREST 350 Restarting at 0\nQUIT 221 bye\n"
                              "RETR 150 Opening BINARY mode data connection\n";
  const std::string file = std::string("\n") + kDataMark + "\nabcdefghijklmnopqrstuvwxyz";
  return {answers + "SIZE 213 26\nDONE 226 Transfer complete" + file,
          answers + "SIZE 213 99\nDONE 226 Transfer complete" + file,
          answers + "SIZE 550 not a plain file\nDONE 226 Transfer complete" + file,
          answers + "SIZE 213-first line\nSIZE 213 26\nDONE 451 aborted" + file,
          "220-multi-line\n220 greeting\nUSER 331 ok\nPASS 530 login incorrect\n"};
}

// The directory test server as a program of its own, for trying the client by hand:
//   DirectoryServer [--port N] [--users FILE] [--entry TYPE=HOST:PORT[,ID]]...
//                   [--meeting KIND,MASTERS,MEMBERS,MCU,AUDIO,VIDEO[,NAME]]...
// It prints "listening on 127.0.0.1:<port>", then "meeting <number>" for each meeting in the order
// given, and serves until SIGINT or SIGTERM.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "servers/ServerProgram.h"
#include "servers/directory/DirectoryServer.h"

namespace {

// "MSGR=127.0.0.1:7000,3": the entry's kind, address and server number (default 1).
bool AddEntry(TestServers::DirectoryServer& server, const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  std::string address = text.substr(equals + 1);
  int id = 1;
  const size_t comma = address.find(',');
  if (comma != std::string::npos) {
    id = std::atoi(address.c_str() + comma + 1);
    address.resize(comma);
  }
  if (address.find(':') == std::string::npos) return false;
  server.AddEntry(Platform::Utf8ToWide(text.substr(0, equals)), Platform::Utf8ToWide(address), id);
  return true;
}

// "5,10001,10002|10003,127.0.0.1:7100,127.0.0.1:7200,127.0.0.1:7300,Geometry 8B": the meeting's
// kind, its masters and members ("|"-separated user numbers, either may be empty), the meeting
// server's addresses and a name.
bool AddMeeting(TestServers::DirectoryServer& server, const std::string& text, std::vector<int>& added) {
  std::vector<std::string> fields;
  std::istringstream in(text);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (fields.size() < 6 || fields.size() > 7) return false;
  char* end = nullptr;
  const long kind = std::strtol(fields[0].c_str(), &end, 10);
  if (fields[0].empty() || *end != '\0' || kind <= 0 || kind > 0x7fff) return false;
  for (size_t i = 3; i < 6; ++i) {
    if (fields[i].find(':') == std::string::npos) return false;
  }
  TestServers::DirectoryMeeting meeting;
  meeting.info.name = Platform::Utf8ToWide(fields.size() == 7 ? fields[6] : "Class");
  meeting.info.kind = static_cast<int16_t>(kind);
  meeting.info.masters = Platform::Utf8ToWide(fields[1]);
  meeting.info.members = Platform::Utf8ToWide(fields[2]);
  meeting.info.server_entry = Platform::Utf8ToWide("<R><Entry mcu_addr=\"" + fields[3] + "\" audio_addr=\"" +
                                                   fields[4] + "\" video_addr=\"" + fields[5] + "\"/></R>");
  added.push_back(server.AddMeeting(meeting));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  TestServers::DirectoryServer server;
  uint16_t port = 0;
  std::string users;
  std::vector<int> meetings;
  if (!TestServers::ServerOptions("DirectoryServer [--port N] [--users FILE] [--entry TYPE=HOST:PORT[,ID]]... "
                                  "[--meeting KIND,MASTERS,MEMBERS,MCU,AUDIO,VIDEO[,NAME]]...")
           .Port("--port", port)
           .Text("--users", users)
           .Each("--entry", [&](const std::string& entry) { return AddEntry(server, entry); })
           .Each("--meeting", [&](const std::string& meeting) { return AddMeeting(server, meeting, meetings); })
           .Parse(argc, argv))
    return 2;
  if (!users.empty() && !server.LoadUserFile(users)) {
    std::fprintf(stderr, "cannot read %s\n", users.c_str());
    return 1;
  }
  return TestServers::Serve([&] {
    if (!server.Start(port)) {
      std::fprintf(stderr, "cannot listen on port %u\n", port);
      return 1;
    }
    TestServers::Announce("listening on 127.0.0.1:" + std::to_string(server.Port()));
    for (int meeting : meetings) TestServers::Announce("meeting " + std::to_string(meeting));
    TestServers::WaitForStop();
    server.Stop();
    return 0;
  });
}

// The client program started to its core window answering, against starting a trivial program;
// and its login command to "online" against the test servers, against the protocol's own
// exchanges replayed on plain sockets (AuthUser, GetUser3, the server entries, Online2 and its
// acknowledgement), counting the round trips and the time the client spent working.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "FirstWindow.h"
#include "Common/MD5.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/root/RootHeader.h"
#include "Tessel/net/root/RootMessagesUser.h"
#include "servers/directory/DirectoryServer.h"
#include "servers/messenger/MessengerServer.h"
#include "support/BenchHarness.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;
using TestServers::MessengerServer;

const int kOnline2 = MSGR::Online2T<MSGR::MsgrData>::kType;
// A link's login is by user id and token: the user's record and the server entries.
const int kMinimumRequests[] = {ROOT::GetUser3T<SmartData::IData>::kType, ROOT::GetSvrEntrysT<SmartData::IData>::kType};

struct Servers {
  Servers() {
    messenger = std::make_unique<MessengerServer>();
    directory.Start();
    ROOT::GetUser3T<SmartData::IData> ann;
    ann.fullname = L"Ann Example";
    annId = directory.AddUser(L"ann", MD5HexString(L"pw-ann"), ann);
    directory.AddEntry(L"MSGR", Platform::Utf8ToWide(messenger->UdpAddress().ToString()), messenger->Id());
    directory.AddEntry(L"TRAN", Platform::Utf8ToWide(messenger->RelayAddress().ToString()), 2);
    WriteClientConfig();
  }
  void WriteClientConfig() const {
    const std::string root = Platform::WideToUtf8(directory.Address());
    TestEnv::WriteFile(TestEnv::Root() + "/home/Documents/Quarne/0/config/Default.cfg",
                       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Root>\n"
                       "  <Section value=\"config\">\n    <item key=\"firstrun\" value=\"false\" />\n"
                       "    <item key=\"autologin\" value=\"false\" />\n  </Section>\n"
                       "  <Section value=\"domain\">\n    <item key=\"root_0\" value=\"" + root + "\" />\n"
                       "  </Section>\n  <Section value=\"url\">\n  </Section>\n</Root>\n");
  }
  // Ann's Online2 datagrams the messenger server received.
  std::vector<MessengerServer::Datagram> Presences() const {
    std::vector<MessengerServer::Datagram> out;
    for (auto& d : messenger->Received()) {
      const MSGR::MsgrHeader h = d.Header();
      if (h.sender == annId && h.type == kOnline2 && h.kind != MSGR::kMsgrAck) out.push_back(d);
    }
    return out;
  }

  TestServers::DirectoryServer directory;
  std::unique_ptr<MessengerServer> messenger;
  int annId = 0;
  // What the last login showed.
  int logins = 0;
  int directoryRequests = 0;
  int datagrams = 0;
  double wallMs = 0;
  double cpuMs = 0;
};

Servers& TheServers() {
  static Servers* servers = [] {
    auto* made = new Servers;
    Bench::AtEnd([made] {
      if (made->logins > 0) {
        char text[400];
        std::snprintf(text, sizeof text,
                      "login: %d directory requests (protocol minimum 2) and %d datagrams to the messenger server "
                      "(minimum 1) per login; the client worked %.0f ms of its %.0f ms from command to online "
                      "(averages of %d logins)",
                      made->directoryRequests / made->logins, made->datagrams / made->logins,
                      made->cpuMs / made->logins, made->wallMs / made->logins, made->logins);
        Bench::Note(text);
      }
      made->directory.Stop();
      delete made;
    });
    return made;
  }();
  return *servers;
}

void StartOurs(benchmark::State& st) {
  for (auto _ : st) {
    Bench::ClientProcess client;
    if (!client.Start() || !client.WaitAnswering()) return st.SkipWithError("the client did not answer");
    st.PauseTiming();
    client.End();
    st.ResumeTiming();
  }
}

void StartTrivial(benchmark::State& st) {
  for (auto _ : st) {
    if (!Bench::RunToExit("/bin/true")) return st.SkipWithError("/bin/true did not run");
  }
}

void LoginOurs(benchmark::State& st) {
  Servers& s = TheServers();
  for (auto _ : st) {
    st.PauseTiming();
    Bench::ClientProcess client;
    if (!client.Start() || !client.WaitAnswering()) return st.SkipWithError("the client did not answer");
    const size_t before = s.Presences().size();
    const int requests = s.directory.Requests();
    const size_t datagrams = s.messenger->Received().size();
    const double cpu = client.CpuMs();
    const auto started = std::chrono::steady_clock::now();
    st.ResumeTiming();
    // By user id and token, as a link logs in (its password would never be used); the client
    // without a screen takes the default answer of its confirmation.
    const std::string command = std::string("dologin") + '\0' + "userid" + '\0' + std::to_string(s.annId) + '\0' +
                                "token" + '\0' + "tk-ann" + '\0';
    if (!client.SendCommand(137, command)) return st.SkipWithError("the login command was refused");
    if (!TestEnv::WaitFor([&] { return s.Presences().size() > before; }, 60000)) {
      return st.SkipWithError("the client did not go online");
    }
    st.PauseTiming();
    s.wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    s.cpuMs += client.CpuMs() - cpu;
    s.directoryRequests += s.directory.Requests() - requests;
    s.datagrams += static_cast<int>(s.messenger->Received().size() - datagrams);
    ++s.logins;
    client.End();
    st.ResumeTiming();
  }
}

// Starts a program on the virtual screen and waits for its first window there, per iteration;
// ending it is not timed.
void FirstWindowShown(benchmark::State& st, const std::function<bool()>& start, const std::function<void()>& end) {
  std::string why;
  if (!Bench::UseScreen(&why)) return st.SkipWithError(why.c_str());
  {
    Bench::FirstWindow screen;
    if (!screen.Connected()) why = "the virtual screen cannot be reached";
    for (auto _ : st) {
      if (!why.empty()) break;
      st.PauseTiming();
      screen.Clear();
      st.ResumeTiming();
      if (!start()) {
        why = "the program did not start";
      } else if (!screen.Wait()) {
        why = "the program showed no window";
      }
      st.PauseTiming();
      end();
      st.ResumeTiming();
    }
  }
  Bench::LeaveScreen();
  if (!why.empty()) st.SkipWithError(why.c_str());
}

// The client's first window is its login window.
void FirstWindowOurs(benchmark::State& st) {
  Bench::ClientProcess client;
  FirstWindowShown(st, [&client] { return client.Start(); }, [&client] { client.End(); });
}

void FirstWindowGtk(benchmark::State& st) {
  std::unique_ptr<Bench::Program> program;
  FirstWindowShown(
      st,
      [&program] {
        program = std::make_unique<Bench::Program>(BENCH_GTK_WINDOW);
        return program->Started();
      },
      [&program] { program.reset(); });
}

bool ReadAll(int fd, uint8_t* to, size_t n) {
  for (size_t got = 0; got < n;) {
    const ssize_t r = recv(fd, to + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

// One request on a connection of its own, as the client makes them, read to its whole reply.
bool Exchange(uint16_t port, const Bytes& frame) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
            send(fd, frame.data(), frame.size(), 0) == static_cast<ssize_t>(frame.size());
  uint8_t header[ROOT::kRxHeaderSize];
  ok = ok && ReadAll(fd, header, sizeof header);
  if (ok) {
    Bytes body(ROOT::ReadRxHeader(header).total - sizeof header);
    ok = ReadAll(fd, body.data(), body.size());
  }
  close(fd);
  return ok;
}

// Ann's presence sent again (the server acknowledges a re-send), waiting for the acknowledgement.
bool PresenceAcked(const MessengerServer& server, const Bytes& datagram) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = server.UdpAddress().NetAddress();
  to.sin_port = server.UdpAddress().NetPort();
  sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  pollfd p{fd, POLLIN, 0};
  uint8_t ack[64];
  const bool ok = poll(&p, 1, 2000) == 1 && recv(fd, ack, sizeof ack, 0) > 0;
  close(fd);
  return ok;
}

void LoginMinimum(benchmark::State& st) {
  Servers& s = TheServers();
  const auto presences = s.Presences();
  std::vector<Bytes> frames;
  for (int type : kMinimumRequests) frames.push_back(s.directory.LastRequest(type));
  if (presences.empty() || frames[0].empty()) return st.SkipWithError("no login to replay yet");
  for (auto _ : st) {
    for (const Bytes& frame : frames) {
      if (!frame.empty() && !Exchange(s.directory.Port(), frame)) return st.SkipWithError("a request failed");
    }
    if (!PresenceAcked(*s.messenger, presences.back().bytes)) return st.SkipWithError("no acknowledgement");
  }
}

void RegisterMeasures() {
  Bench::Add({"start_to_core_window", StartOurs, StartTrivial, "ms", {}, 3});
  Bench::Add({"start_to_first_window_vs_gtk", FirstWindowOurs, FirstWindowGtk, "ms", {Bench::Goal::AtMost, 1.5}, 3});
  Bench::Add({"login_to_online", LoginOurs, LoginMinimum, "ms", {Bench::Goal::AtMost, 5.0}, 1});
}

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv, "Start", RegisterMeasures); }

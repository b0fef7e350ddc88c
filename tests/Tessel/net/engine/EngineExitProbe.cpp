// Exits from main with the task engine running: a UDP socket's receive pending and a job still
// waiting on the platform clock. The probe below is made before anything else, so it is destroyed
// after every static made later (the engine's, the clock's, the socket layer's); it then writes
// what it found to the file named on the command line.
//   EngineExitProbe <report file>
#include <atomic>
#include <cstdio>
#include <string>

#include "Platform/kernel/Kernel.h"
#include "Platform/winsock/Winsock.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/SimpleTask.h"
#include "Tessel/net/engine/SocketTemplates.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/engine/TaskImpl.h"

namespace {

using Job = Netlib::TaskImpl<Netlib::SimpleTask, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>>;

// Never closed: its receive is still pending when the program ends.
Netlib::SocketWrap<Netlib::UdpSocket>* g_socket = nullptr;
std::atomic<bool> g_jobStarted{false};
std::atomic<bool> g_jobEnded{false};

struct ExitProbe {
  std::string report;
  ~ExitProbe() {
    if (report.empty()) return;
    const unsigned long long tick = GetTickCount64();  // the clock still answers
    FILE* file = std::fopen(report.c_str(), "w");
    if (!file) return;
    std::fprintf(file, "threads %ld job %s clock %s\n", static_cast<long>(Netlib::TaskEngine::Instance().LiveThreads()),
                 g_jobEnded ? "ended" : "running", tick > 0 ? "read" : "zero");
    std::fclose(file);
  }
} g_probe;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  g_probe.report = argv[1];
  NetHelper::InitWs2();
  Netlib::TaskEngine::Instance().Start(2);

  Netlib::SocketAddress local;
  const SOCKET s = NetHelper::CreateUdpSocket(&local);
  if (s == INVALID_SOCKET) return 3;
  g_socket = new Netlib::SocketWrap<Netlib::UdpSocket>;
  g_socket->Attach(s, {}, {});

  (new Job(nullptr, [] {
    g_jobStarted = true;
    for (int i = 0; i < 20; ++i) Sleep(10);
    g_jobEnded = true;
  }))->Execute(0);
  while (!g_jobStarted) Sleep(1);
  return 0;
}

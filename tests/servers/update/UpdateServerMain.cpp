// The update test server as a program of its own, for trying the updater by hand:
//   UpdateServer --folder DIR [--base /update/] [--certificates DIR] [--plain] [--no-length]
//                [--wrong-md5 FILE] [--truncate FILE] [--bad-signature]
// It publishes the files of DIR as an update, prints "list <address>", "publickey <key>" and
// "cafile <file>" (what the installation's [update] section takes), then one "request <method>
// <target>" line per request, and serves until SIGINT or SIGTERM.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "servers/ServerProgram.h"
#include "servers/update/UpdateServer.h"

namespace {

const char kUsage[] =
    "UpdateServer --folder DIR [--base /update/] [--certificates DIR] [--plain] [--no-length] "
    "[--wrong-md5 FILE] [--truncate FILE] [--bad-signature]";

void LogRequests(const TestServers::UpdateServer& server, const std::atomic<bool>& stop) {
  size_t shown = 0;
  while (!stop) {
    const auto requests = server.Requests();
    for (; shown < requests.size(); ++shown)
      TestServers::Announce("request " + requests[shown].method + " " + requests[shown].target);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  std::string folder, base = "/update/", certificates;
  bool noLength = false, badSignature = false;
  TestServers::UpdateFaults faults;
  if (!TestServers::ServerOptions(kUsage)
           .Text("--folder", folder)
           .Text("--base", base)
           .Text("--certificates", certificates)
           .Flag("--plain", faults.plain)
           .Flag("--no-length", noLength)
           .Text("--wrong-md5", faults.wrongMd5)
           .Text("--truncate", faults.truncated)
           .Flag("--bad-signature", badSignature)
           .Parse(argc, argv) ||
      folder.empty()) {
    if (folder.empty()) std::fprintf(stderr, "usage: %s\n", kUsage);
    return 2;
  }
  faults.contentLength = !noLength;
  if (certificates.empty()) {
    char temporary[] = "/tmp/update-server-XXXXXX";
    if (!mkdtemp(temporary)) return 1;
    certificates = temporary;
  }
  return TestServers::Serve([&] {
    TestServers::UpdateServer server(certificates);
    if (!server.Started()) {
      std::fprintf(stderr, "cannot make the certificates in %s or listen\n", certificates.c_str());
      return 1;
    }
    using Signing = TestServers::UpdateServer::Signing;
    server.PublishFolder(folder, base, faults, badSignature ? Signing::kBadSignature : Signing::kSigned);
    server.PutServerList("/list.xml", {{"", "", server.Url(base)}});
    TestServers::Announce("list " + server.Url("/list.xml"));
    TestServers::Announce("publickey " + server.PublicKey());
    TestServers::Announce("cafile " + server.CaFile());
    std::atomic<bool> stop{false};
    std::thread log([&] { LogRequests(server, stop); });
    TestServers::WaitForStop();
    stop = true;
    log.join();
    return 0;
  });
}

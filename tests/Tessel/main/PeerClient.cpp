#include "PeerClient.h"

#include <clocale>

#include "Common/ConfigMgr.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/core/LoginCredential.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/main/Client.h"
#include "Tessel/main/ClientWiring.h"
#include "support/CommandLoop.h"
#include "support/TestSupport.h"

namespace PeerClient {

namespace {

// Settings of the test servers, read after the program's own (the last source holding a key wins).
bool AddTestSettings(const std::string& directory, const Peer& peer) {
  const std::string path = TestEnv::Root() + "/peer.cfg";
  std::string roots;
  for (int n = 0; n < 8; ++n)
    roots += "<item key=\"root_" + std::to_string(n) + "\" value=\"" + (n == 0 ? directory : "") + "\"/>";
  TestEnv::WriteFile(path, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root><Section value=\"domain\">" + roots +
                               "</Section><Section value=\"url\"><item key=\"dadu_api\" value=\"\"/></Section>"
                               "<Section value=\"config\"><item key=\"msgrnet\" value=\"0\"/>"
                               "<item key=\"outaddr\" value=\"\"/>" +
                               peer.configItems + "</Section>" + peer.sections + "</Root>");
  return GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0);
}

bool LogIn(const std::string& account, const std::string& password) {
  Tessel* core = Tessel::Instance();
  if (!core->Login(LoginCredential{Platform::Utf8ToWide(account), Platform::Utf8ToWide(password)}, L"")) return false;
  return TestEnv::WaitFor(
      [&] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        return core->GetClientState() == Tessel::kOnline;
      },
      60000);
}

}  // namespace

void LogOff() {
  Tessel* core = Tessel::Instance();
  if (core->GetClientState() != Tessel::kOffline) core->Logoff(true);
}

int Main(int argc, char** argv, const Peer& peer) {
  std::setlocale(LC_ALL, "C.UTF-8");
  if (argc != 5 && argc != 6) return 2;
  if (argc == 6) {
    TestEnv::PrepareEnvironment(argv[5]);
  } else {
    TestEnv::PrepareEnvironment();
  }
  Platform::SetModuleFolder(Platform::Utf8ToWide(std::string(argv[1]) + "/"));
  if (peer.prepare) peer.prepare();
  if (!InitClient(L"") || !AddTestSettings(argv[2], peer)) return 1;
  int exitCode = 1;
  WireClient();
  if (peer.wired) peer.wired();
  HWND core = Tessel::Instance()->Create();
  if (core && LogIn(argv[3], argv[4])) {
    TestEnv::Answer("online " + std::to_string(Tessel::Instance()->GetUserId()));
    TestEnv::EndAnswer();
    if (TestEnv::RunCommandLoop(peer.run)) exitCode = 0;
  } else {
    TestEnv::Answer("login failed");
    TestEnv::EndAnswer();
  }
  if (peer.ended) peer.ended();
  Tessel::Instance()->CloseFrame(nullptr);
  if (IsWindow(core)) DestroyWindow(core);
  ReleaseClient();
  if (peer.release) peer.release();
  TestEnv::CleanupEnvironment();
  return exitCode;
}

}  // namespace PeerClient

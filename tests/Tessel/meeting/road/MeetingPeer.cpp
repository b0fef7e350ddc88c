// The second member of the two-member meeting tests: the whole client, headless, in a home folder
// of its own with its own core and audio engine, logged in at the test servers as the account it
// is given. It obeys line commands on its standard input and answers each with lines on its
// standard output, the last one ".":
//
//   join <kind> <meeting> <mcu> <audio> <audio tcp> <video> <member>
//                      join the meeting, with a page for the member      -> "ok" | "fail"
//   members            "<acked 0|1>" then "<id>" per member it knows
//   heard              "<strongest frequency> <audio packets>" of the member's sound
//   seen               "<pictures> <width> <height> <first> <last> <rising 0|1>" of its video
//   changes            "<n>" meeting changes received
//   leave              leave the meeting                                  -> "ok"
//   quit               log off and end
//
// Usage: MeetingPeer <program folder> <directory address> <account> <password>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "MeetingMember.h"
#include "RemoteMemberPage.h"
#include "Common/ConfigMgr.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/user/User.h"
#include "Tessel/core/LoginCredential.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/main/Client.h"
#include "Tessel/main/ClientWiring.h"
#include "support/TestSupport.h"

namespace {

const UINT kMsgLine = WM_APP + 1;

std::unique_ptr<MeetingMember> g_member;
std::unique_ptr<RemoteMemberPage> g_page;
std::shared_ptr<PlayedSound> g_played = std::make_shared<PlayedSound>();

void Answer(const std::string& line) { std::printf("%s\n", line.c_str()); }

void End() {
  std::printf(".\n");
  std::fflush(stdout);
}

bool AddTestSettings(const std::string& directory) {
  const std::string path = TestEnv::Root() + "/peer.cfg";
  std::string roots;
  for (int n = 0; n < 8; ++n)
    roots += "<item key=\"root_" + std::to_string(n) + "\" value=\"" + (n == 0 ? directory : "") + "\"/>";
  TestEnv::WriteFile(path, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root><Section value=\"domain\">" + roots +
                               "</Section><Section value=\"url\"><item key=\"dadu_api\" value=\"\"/></Section>"
                               "<Section value=\"config\"><item key=\"msgrnet\" value=\"0\"/>"
                               "<item key=\"outaddr\" value=\"\"/></Section></Root>");
  return GetAppConfig()->AddFile(Platform::Utf8ToWide(path).c_str(), L"", 0);
}

void Leave() {
  if (!g_member) return;
  g_member->RemoveProcessor(g_page.get());
  g_member->Leave();
  g_page.reset();
  g_member.reset();
}

bool Join(std::istringstream& args) {
  Leave();
  std::string mcu, audio, audioTcp, video;
  MeetConnectInfo info;
  int member = 0;
  args >> info.meetKind >> info.meetId >> mcu >> audio >> audioTcp >> video >> member;
  info.mcuEndpoint = Netlib::SocketAddress(mcu);
  info.audioEndpoint = Netlib::SocketAddress(audio);
  info.audioTcpEndpoint = Netlib::SocketAddress(audioTcp);
  info.videoEndpoint = Netlib::SocketAddress(video);
  g_member = std::make_unique<MeetingMember>(info);
  if (!g_member->Join()) return false;
  g_member->SetAudioVolume(false, 100);
  g_page = std::make_unique<RemoteMemberPage>(member, info.meetKind == MEET::CMeetClient::kPrivateMeeting);
  g_member->AddProcessor(g_page.get());
  return true;
}

void Run(const std::string& line) {
  std::istringstream args(line);
  std::string verb;
  args >> verb;
  if (verb == "join") {
    Answer(Join(args) ? "ok" : "fail");
  } else if (verb == "members" && g_member) {
    Answer(g_member->Acked() ? "1" : "0");
    for (int id : g_member->MemberIds()) Answer(std::to_string(id));
  } else if (verb == "heard" && g_page) {
    Answer(std::to_string(g_played->DominantFrequency()) + " " + std::to_string(g_page->AudioPackets()));
  } else if (verb == "seen" && g_page) {
    const RemoteMemberPage::Seen seen = g_page->Pictures();
    Answer(std::to_string(seen.frames) + " " + std::to_string(seen.width) + " " + std::to_string(seen.height) + " " +
           std::to_string(seen.first) + " " + std::to_string(seen.last) + " " + (seen.rising ? "1" : "0"));
  } else if (verb == "changes" && g_member) {
    Answer(std::to_string(g_member->Changes()));
  } else if (verb == "leave") {
    Leave();
    Answer("ok");
  } else if (verb == "quit") {
    Leave();
    Tessel* core = Tessel::Instance();
    if (core->GetClientState() != Tessel::kOffline) core->Logoff(true);
    PostQuitMessage(0);
    return;
  } else {
    Answer("unknown");
  }
  End();
}

LRESULT CALLBACK CommandProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kMsgLine) return DefWindowProcW(window, message, wParam, lParam);
  std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(lParam));
  Run(*line);
  return 0;
}

HWND CreateCommandWindow() {
  WNDCLASSEXW commands{};
  commands.cbSize = sizeof commands;
  commands.lpfnWndProc = &CommandProc;
  commands.lpszClassName = L"MeetingPeerCommands";
  RegisterClassExW(&commands);
  return CreateWindowExW(0, L"MeetingPeerCommands", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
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

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  if (argc != 5) return 2;
  TestEnv::PrepareEnvironment();
  Platform::SetModuleFolder(Platform::Utf8ToWide(std::string(argv[1]) + "/"));
  // This member listens: its microphone is silent, its speakers recorded.
  Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Silence)});
  Platform::SetWaveOutSink(g_played);
  if (!InitClient(L"") || !AddTestSettings(argv[2])) return 1;
  int exitCode = 1;
  WireClient();
  HWND core = Tessel::Instance()->Create();
  HWND commands = CreateCommandWindow();
  if (core && commands && LogIn(argv[3], argv[4])) {
    Answer("online " + std::to_string(Tessel::Instance()->GetUserId()));
    End();
    std::thread reader([commands] {
      std::string line;
      while (std::getline(std::cin, line)) PostMessageW(commands, kMsgLine, 0, reinterpret_cast<LPARAM>(new std::string(line)));
      PostMessageW(commands, kMsgLine, 0, reinterpret_cast<LPARAM>(new std::string("quit")));
    });
    reader.detach();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    exitCode = 0;
  } else {
    Answer("login failed");
    End();
  }
  Leave();
  Tessel::Instance()->CloseFrame(nullptr);
  if (IsWindow(core)) DestroyWindow(core);
  ReleaseClient();
  Platform::SetWaveOutSink(nullptr);
  TestEnv::CleanupEnvironment();
  return exitCode;
}

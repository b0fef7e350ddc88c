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
#include <memory>
#include <sstream>
#include <string>

#include "MeetingMember.h"
#include "RemoteMemberPage.h"
#include "Platform/media/WaveInSources.h"
#include "Tessel/main/PeerClient.h"
#include "support/CommandLoop.h"

namespace {

using TestEnv::Answer;

std::unique_ptr<MeetingMember> g_member;
std::unique_ptr<RemoteMemberPage> g_page;
std::shared_ptr<PlayedSound> g_played = std::make_shared<PlayedSound>();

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

bool Run(const std::string& line) {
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
  } else if (verb == TestEnv::kQuitCommand) {
    Leave();
    PeerClient::LogOff();
    return false;
  } else {
    Answer("unknown");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PeerClient::Peer peer;
  // This member listens: its microphone is silent, its speakers recorded.
  peer.prepare = [] {
    Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Silence)});
    Platform::SetWaveOutSink(g_played);
  };
  peer.ended = &Leave;
  peer.release = [] { Platform::SetWaveOutSink(nullptr); };
  peer.run = &Run;
  return PeerClient::Main(argc, argv, peer);
}

// The second member of the two-member meeting tests: the whole client, headless, in a home folder
// of its own with its own core and audio engine, logged in at the test servers as the account it
// is given, joining meetings as a user does, with the meeting window. It obeys line commands on
// its standard input and answers each with lines on its standard output, the last one ".":
//
//   speak                    before a join: from now on its microphone plays a 660 Hz tone and
//                            its generated camera turns on by itself in a meeting  -> "ok"
//   join <meeting> <member>  join the meeting through the meeting manager; once connected, a page
//                            of its window listens to and watches the member   -> "ok" | "fail"
//   members                  "<joined 0|1>" then "<id>" per member of the window's roster
//   chair                    "<chairman id>" as the window knows it
//   holders                  "<id>" per member of the microphone queue, in order
//   applymic                 asks for a microphone, as "Ask to speak" does            -> "ok"
//   heard                    "<strongest frequency> <audio packets>" of the member's sound
//   seen                     "<pictures> <width> <height> <first> <last> <rising 0|1>" of its video
//   boardpages               "<id>" per page of the window's whiteboard page, in order
//   boardxml <page>          that whiteboard page's text as its plug-in describes it, one line
//   leave                    close the meeting window                                  -> "ok"
//   quit                     log off and end
//
// Usage: MeetingPeer <program folder> <directory address> <account> <password>
#include <memory>
#include <sstream>
#include <string>

#include <tinyxml.h>

#include "Common/ConfigMgr.h"
#include "Platform/media/CameraSources.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/main/PeerClient.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/meeting/road/RemoteMemberPage.h"
#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"
#include "Tessel/ui/meeting/MeetView.h"
#include "support/CommandLoop.h"
#include "support/TestSupport.h"

namespace {

using TestEnv::Answer;

int g_meeting = 0;
std::unique_ptr<RemoteMemberPage> g_page;
std::shared_ptr<PlayedSound> g_played = std::make_shared<PlayedSound>();

HWND Frame() {
  return g_meeting ? Tessel::Instance()->QueryFrame(CMeetView::kFrameKind, g_meeting, 0, nullptr) : nullptr;
}

CMeetView* View() {
  HWND frame = Frame();
  auto* object = frame ? static_cast<ATL::CWindowImplRoot*>(GetPropW(frame, L"ATL.CWindowImpl")) : nullptr;
  auto* typed = dynamic_cast<CMeetFrame*>(object);
  return typed ? &typed->GetView() : nullptr;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

void Leave() {
  CMeetView* view = View();
  if (view && g_page) view->RemoveProcessor(g_page.get());
  g_page.reset();
  if (HWND frame = Frame()) {
    Tessel::Instance()->CloseFrame(frame);
    TestEnv::WaitFor([frame] {
      Pump();
      return !IsWindow(frame);
    });
  }
  g_meeting = 0;
}

bool Join(std::istringstream& args) {
  Leave();
  int member = 0;
  args >> g_meeting >> member;
  MeetMgr::Instance()->JoinMeeting(g_meeting);
  // The window connects, and opens the audio engine the page plays into, once its page is made.
  CMeetView* view = View();
  if (!view || !TestEnv::WaitFor([view] {
        Pump();
        return view->GetConnectState() != 0;
      })) {
    return false;
  }
  g_page = std::make_unique<RemoteMemberPage>(member, view->GetConnectInfo().meetKind == MEET::CMeetClient::kPrivateMeeting);
  view->AddProcessor(g_page.get());
  return true;
}

void Members(CMeetView& view) {
  Answer(view.Joined() ? "1" : "0");
  for (int id : view.Members().Ids()) Answer(std::to_string(id));
}

void BoardPages(CMeetView& view) {
  CMeetShareContainer::PageMap pages;
  view.BoardSharePage().GetPages(pages);
  for (const auto& page : pages) Answer(std::to_string(page.first));
}

void BoardXml(CMeetView& view, std::istringstream& args) {
  ULONG id = 0;
  args >> id;
  CMeetShareBaseCtrl* control = view.BoardSharePage().FindPageCtrl(id);
  TiXmlDocument page;
  if (!control || !control->GetPageXml(page)) return;
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  page.Accept(&printer);
  Answer(printer.Str());
}

// Its own tile sends what it records once it holds a microphone, as a speaker's does.
void Speak() {
  Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Tone, 660.0)});
  Platform::SetCameraSources({Platform::MakeGeneratedCamera(L"Desk camera", {{320, 240, 20}})});
  GetAppConfig()->SetString(L"media", L"autovideo", L"true");
}

bool Run(const std::string& line) {
  std::istringstream args(line);
  std::string verb;
  args >> verb;
  CMeetView* view = View();
  if (verb == "speak") {
    Speak();
    Answer("ok");
  } else if (verb == "join") {
    Answer(Join(args) ? "ok" : "fail");
  } else if (verb == "members" && view) {
    Members(*view);
  } else if (verb == "chair" && view) {
    Answer(std::to_string(view->GetConnectInfo().chairmanId));
  } else if (verb == "holders" && view) {
    for (int id : view->MicHolders()) Answer(std::to_string(id));
  } else if (verb == "applymic" && view) {
    view->DoTryforMic(MEET::SelfUserId());
    Answer("ok");
  } else if (verb == "heard" && g_page) {
    Answer(std::to_string(g_played->DominantFrequency()) + " " + std::to_string(g_page->AudioPackets()));
  } else if (verb == "seen" && g_page) {
    const RemoteMemberPage::Seen seen = g_page->Pictures();
    Answer(std::to_string(seen.frames) + " " + std::to_string(seen.width) + " " + std::to_string(seen.height) + " " +
           std::to_string(seen.first) + " " + std::to_string(seen.last) + " " + (seen.rising ? "1" : "0"));
  } else if (verb == "boardpages" && view) {
    BoardPages(*view);
  } else if (verb == "boardxml" && view) {
    BoardXml(*view, args);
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
  // This member listens until told to speak: its microphone is silent, its speakers recorded.
  peer.prepare = [] {
    Platform::SetWaveInSources({Platform::MakeGeneratedWaveInSource(Platform::GeneratedSignal::Silence)});
    Platform::SetWaveOutSink(g_played);
  };
  peer.ended = &Leave;
  peer.release = [] {
    Platform::SetWaveOutSink(nullptr);
    Platform::SetCameraSources({});
  };
  peer.run = &Run;
  return PeerClient::Main(argc, argv, peer);
}

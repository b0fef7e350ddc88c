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
//   camera                   "<number> <width> <height>" of the picture the camera page shows,
//                            "-1 0 0" while it shows none
//   entry <type> <a.b.c.d:port>  a row of the server table                            -> "ok" | "fail"
//   canvas                   "<session> <rrggbb>": the slide-cast page's cast session and what its
//                            canvas shows at its centre
//   boardpages               "<id>" per page of the window's whiteboard page, in order
//   boardxml <page>          that whiteboard page's text as its plug-in describes it, one line
//   docpages                 "<id> <type> <shown 0|1> <file bytes>" per page of the window's document
//                            page: shown once its file is in place and its plug-in's page is there
//   pageinfo <page>          that document page's info as its plug-in describes it, one line
//   field <page> <id>        the value of that document page's element, one line
//   leave                    close the meeting window                                  -> "ok"
//   say <text>               types the line into the chat page's send box and sends it to
//                            everybody                                                 -> "ok"
//   ask <text>               types the question into the questions page and sends it   -> "ok"
//   favour                   clicks the favour button of every question of the page    -> "<clicked>"
//   vote <option>            ticks the option in the open answer window and sends it  -> "ok" | "none"
//   invited                  "<meeting>" of the open invitation window, "0" without one
//   accept                   accepts the open invitation                               -> "ok" | "none"
//   quit                     log off and end
//
// Usage: MeetingPeer <program folder> <directory address> <account> <password>
// With TESSEL_PEER_DISPLAY set it shows its windows on that X screen.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "Common/ConfigMgr.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/media/CameraSources.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/main/PeerClient.h"
#include "Tessel/managers/MeetMgr.h"
#include "Tessel/meeting/road/RemoteMemberPage.h"
#include "Tessel/ui/meeting/InviteRecvView.h"
#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"
#include "Tessel/ui/meeting/MeetView.h"
#include "Tessel/ui/meeting/VoteRecvView.h"
#include "support/CommandLoop.h"
#include "support/DcPixel.h"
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

bool AddEntry(std::istringstream& args) {
  std::string type, address;
  args >> type >> address;
  DB::tEntry entry;
  entry.entry_type.assign(type.begin(), type.end());
  entry.server_id = 1;
  if (type.empty() || !entry.entry_addr.Parse(address)) return false;
  LocalDB::Instance().Insert(entry);
  return true;
}

// The canvas painted into a picture of ours, as a member's screen would show it.
std::string CanvasCentre(CMeetView& view) {
  HWND canvas = view.PptCastPage().CanvasWindow();
  RECT client{};
  if (!canvas || !GetClientRect(canvas, &client) || client.right <= 0 || client.bottom <= 0) return "none";
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
  SendMessageW(canvas, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), 0);
  const COLORREF pixel = DcPixel(memory, client.right / 2, client.bottom / 2);
  SelectObject(memory, previous);
  DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  DeleteDC(memory);
  DeleteDC(screen);
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(pixel), GetGValue(pixel), GetBValue(pixel));
  return text;
}

template <class Frame>
auto* ViewIn(HWND frame) {
  auto* object = frame ? static_cast<ATL::CWindowImplRoot*>(GetPropW(frame, L"ATL.CWindowImpl")) : nullptr;
  auto* typed = dynamic_cast<Frame*>(object);
  return typed ? &typed->GetView() : nullptr;
}

// Clicks the element of the page as the user does, every question answered with OK.
bool ClickIn(const htmlayout::dom::element& root, const std::string& selector) {
  Platform::ScopedDialogHook yes([](const Platform::DialogRequest&) -> INT_PTR { return IDOK; });
  const htmlayout::dom::element target = root.is_valid() ? root.find_first(selector.c_str()) : htmlayout::dom::element();
  const bool clicked = target.is_valid() && Platform::HtmlDriver::Click(target);
  Pump();
  return clicked;
}

bool Ask(CMeetView& view, std::istringstream& args) {
  std::string text;
  std::getline(args >> std::ws, text);
  const htmlayout::dom::element root = view.QuestionPage().GetRootElement();
  if (!Platform::HtmlDriver::TypeText(root.find_first("#CTRL_MESSAGE"), Platform::Utf8ToWide(text))) return false;
  return ClickIn(root, "#BTN_SEND");
}

bool Say(CMeetView& view, std::istringstream& args) {
  std::string text;
  std::getline(args >> std::ws, text);
  NVChatCtrl& chat = view.ChatPage().Chat();
  if (!chat.IsWindow()) return false;
  for (wchar_t c : Platform::Utf8ToWide(text)) SendMessageW(chat.SendBox().m_hWnd, WM_CHAR, c, 0);
  return ClickIn(htmlayout::dom::element::root_element(chat.m_hWnd), "#BTN_SEND");
}

bool Vote(std::istringstream& args) {
  int option = 0;
  args >> option;
  auto* view = ViewIn<CVoteRecvFrame>(Tessel::Instance()->QueryFrame(FrameKind::kVoteRecv, 0, 0, nullptr));
  if (!view) return false;
  return ClickIn(view->GetRootElement(), "button[name='" + std::to_string(option) + "']") &&
         ClickIn(view->GetRootElement(), "#BTN_SEND");
}

// The page takes each favour button's click event.
int Favour(CMeetPage_Question& page) {
  int clicked = 0;
  for (const htmlayout::dom::element& button : page.GetRootElement().find_all("button.btn_favor")) {
    static_cast<htmlayout::CHTMLViewBase&>(page).OnButtonClick(button);
    Pump();
    ++clicked;
  }
  return clicked;
}

// The generated picture the camera page's tile shows: its number and size.
std::string CameraPicture(CMeetView& view) {
  std::vector<BYTE> bits;
  BITMAPINFOHEADER header{};
  if (!view.CameraShare().Tile().UserControl().CopyFrame(bits, header) || header.biBitCount != 24) return "-1 0 0";
  const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  if (bits.size() < static_cast<size_t>(header.biWidth) * height * 3) return "-1 0 0";
  const int64_t number = Platform::ReadGeneratedFrameNumber(bits.data(), header.biWidth, height);
  return std::to_string(number) + " " + std::to_string(header.biWidth) + " " + std::to_string(height);
}

HWND Invitation() { return Tessel::Instance()->QueryFrame(FrameKind::kInviteRecv, 0, 0, nullptr); }

void Members(CMeetView& view) {
  Answer(view.Joined() ? "1" : "0");
  for (int id : view.Members().Ids()) Answer(std::to_string(id));
}

void BoardPages(CMeetView& view) {
  CMeetShareContainer::PageMap pages;
  view.BoardSharePage().GetPages(pages);
  for (const auto& page : pages) Answer(std::to_string(page.first));
}

void DocPageInfo(CMeetView& view, std::istringstream& args) {
  ULONG id = 0;
  args >> id;
  CMeetShareBaseCtrl* control = view.DocSharePage().FindPageCtrl(id);
  char* text = nullptr;
  if (!control || control->AllocPageInfo(&text) == 0 || !text) return;
  Answer(text);
  control->FreePageInfo(text);
}

void DocField(CMeetView& view, std::istringstream& args) {
  ULONG id = 0;
  std::string element;
  args >> id >> element;
  CMeetShareBaseCtrl* control = view.DocSharePage().FindPageCtrl(id);
  if (control) Answer(Platform::WideToUtf8(control->GetElementValue(Platform::Utf8ToWide(element).c_str())));
}

void DocPages(CMeetView& view) {
  CMeetShareContainer::PageMap pages;
  view.DocSharePage().GetPages(pages);
  for (const auto& page : pages) {
    const CMeetShareBaseCtrl& control = *page.second;
    const bool shown = !control.Busy() && control.PageWindow() && control.IsReady();
    Answer(std::to_string(page.first) + " " + std::to_string(control.Type()) + " " + (shown ? "1" : "0") + " " +
           std::to_string(GetFileLength(control.LocalPath().c_str())));
  }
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
  } else if (verb == "camera" && view) {
    Pump();
    Answer(CameraPicture(*view));
  } else if (verb == "entry") {
    Answer(AddEntry(args) ? "ok" : "fail");
  } else if (verb == "canvas" && view) {
    Pump();
    Answer(std::to_string(view->PptCastPage().Cast().SessionId()) + " " + CanvasCentre(*view));
  } else if (verb == "say" && view) {
    Answer(Say(*view, args) ? "ok" : "fail");
  } else if (verb == "ask" && view) {
    Answer(Ask(*view, args) ? "ok" : "fail");
  } else if (verb == "favour" && view) {
    Answer(std::to_string(Favour(view->QuestionPage())));
  } else if (verb == "vote") {
    Answer(Vote(args) ? "ok" : "none");
  } else if (verb == "invited") {
    auto* invitation = ViewIn<CInviteRecvFrame>(Invitation());
    Answer(std::to_string(invitation && invitation->Invitation() ? invitation->Invitation()->meeting : 0));
  } else if (verb == "accept") {
    // The window goes as the click is taken: its meeting is read before.
    auto* invitation = ViewIn<CInviteRecvFrame>(Invitation());
    const int meeting = invitation && invitation->Invitation() ? invitation->Invitation()->meeting : 0;
    const bool accepted = meeting && ClickIn(invitation->GetRootElement(), "#BTN_ACCEPT");
    if (accepted) g_meeting = meeting;
    Answer(accepted ? "ok" : "none");
  } else if (verb == "boardpages" && view) {
    BoardPages(*view);
  } else if (verb == "docpages" && view) {
    DocPages(*view);
  } else if (verb == "pageinfo" && view) {
    DocPageInfo(*view, args);
  } else if (verb == "field" && view) {
    DocField(*view, args);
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
    // A test that shows both clients' browsers hands this member its own screen.
    if (const char* screen = std::getenv("TESSEL_PEER_DISPLAY")) setenv("DISPLAY", screen, 1);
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

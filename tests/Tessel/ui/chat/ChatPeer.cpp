// A second client for the two-client tests: the whole client, headless, in a home folder of its
// own, logged in at the test servers as the account it is given. It obeys line commands on its
// standard input and answers each with lines on its standard output, the last one ".":
//
//   open <peer>            open the chat window (as a contact row would)   -> "ok" | "fail"
//   close <peer>           close it                                         -> "ok"
//   isopen <peer>                                                           -> "yes" | "no"
//   type <peer> <text>     type into its send box                           -> "ok" | "fail"
//   send <peer>            press its send button                            -> "ok" | "fail"
//   shown <peer>           its control's messages: "<member>\t<name>\t<text>" per message
//   stored <peer>          the one-to-one messages stored: "<sender>" per message
//   recent                 the recent contacts: "<id>" per contact
//   clock manual | clock <ms>   the manual clock from now on, or moved on   -> "ok"
//   reloadfriends          fetch the friends from the directory, as the main window does -> "ok"
//   isfriend <peer>        whether the peer is stored as a friend           -> "yes" | "no"
//   fileaccept <peer>      accept the peer's offer into the proposed path   -> the path | "fail"
//   filereject <peer>      reject it (the question answered OK)              -> "ok" | "fail"
//   filecancel <peer>      cancel the transfer (the question answered OK)    -> "ok" | "fail"
//   filestate <peer>       the state of the peer's file window              -> "<state>" | "none"
//   filehistory            the file history: "<type>\t<path>" per row
//   media <hz>             generated microphone (a tone of <hz>) and camera, the speaker kept -> "ok"
//   invite <peer> voice|video   from the chat window's command                -> "ok" | "fail"
//   invitation <peer>      the invitation page's record: "state=<s> type=<t> direction=<d>" | "none"
//   accept|reject|cancel <peer>  the invitation page's button (questions answered OK) -> "ok" | "fail"
//   call <peer>            the call window: "<type> <direction> <media 0|1>" | "none"
//   hangup <peer>          the call window's hang-up button (the question answered OK), until it
//                          closed                                           -> "ok" | "fail"
//   heard                  the dominant frequency of the last 200 ms played -> "<hz>"
//   seen <peer>            the call's remote tile: "<frame number> <mean error>" | "none"
//   lines <peer>           the chat window's notices, one per line
//   notices                the pop-up notices shown so far, one per line
//   filejam <peer>         the receiving file of the peer's transfer takes no more bytes -> "ok" | "fail"
//   history <peer>         the message-history window of the peer: its rows' texts, one per line
//   reloadgroups           fetch the groups from the directory, as the main window does -> "ok"
//   isgroup <group>        whether the group is stored with its members    -> "yes" | "no"
//   groupopen <group>      open the group chat window                       -> "ok" | "fail"
//   grouptype <group> <text>, groupsend <group>, groupshown <group>: as type, send and shown
//   groupstored <group>    the group messages stored: "<sender>" per message
//   quit                   log off and end
//
// Usage: ChatPeer <program folder> <directory address> <account> <password> [<home>]
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "CallProbe.h"
#include "ChatProbe.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/CommonDialogs.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/main/PeerClient.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/managers/MsgrMgr.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/ui/chat/FileView.h"
#include "Tessel/ui/chat/GroupView.h"
#include "Tessel/ui/chat/HistoryView.h"
#include "FileFaults.h"
#include "support/CommandLoop.h"
#include "support/TestSupport.h"

namespace {

using TestEnv::Answer;

std::unique_ptr<Platform::ManualClock> g_clock;
std::unique_ptr<Platform::ScopedClock> g_scoped;
std::shared_ptr<CallTest::PlayedSound> g_played;

HWND ChatOf(int peer) { return Tessel::Instance()->QueryFrame(CChatView::kFrameKind, peer, 0, nullptr); }

HWND FileOf(int peer) { return Tessel::Instance()->QueryFrame(CFileView::kFrameKind, peer, 0, nullptr); }

HWND GroupOf(int group) { return Tessel::Instance()->QueryFrame(CGroupView::kFrameKind, group, 0, nullptr); }

// The group window's verbs; false for a verb that is none of them.
bool RunGroup(const std::string& verb, const std::string& rest, int group) {
  if (verb == "reloadgroups") {
    MsgrMgr::Instance()->StartReloadGroups(0);
    Answer(L"ok");
  } else if (verb == "isgroup") {
    const bool stored = !CommonMgr::Instance()->funcDB_GetGroupMembers(group).empty();
    Answer(stored && CommonMgr::Instance()->funcDB_GetGroups().count(group) ? L"yes" : L"no");
  } else if (verb == "groupopen") {
    Answer(CGroupFrame::OpenFrame(nullptr, group, 0, nullptr, SW_SHOW) ? L"ok" : L"fail");
  } else if (verb == "grouptype") {
    HWND frame = GroupOf(group);
    const size_t text = rest.find(' ');
    if (frame && text != std::string::npos) ChatTest::Type(frame, Platform::Utf8ToWide(rest.substr(text + 1)));
    Answer(frame ? L"ok" : L"fail");
  } else if (verb == "groupsend") {
    HWND frame = GroupOf(group);
    Answer(frame && ChatTest::Command(frame, "BTN_SEND", HTMLCMD_BUTTON_CLICK) ? L"ok" : L"fail");
  } else if (verb == "groupshown") {
    if (HWND frame = GroupOf(group))
      for (const ChatTest::Item& item : ChatTest::Items(frame))
        Answer(std::to_wstring(item.member) + L"\t" + item.name + L"\t" + item.text);
  } else if (verb == "groupstored") {
    for (int sender : ChatTest::StoredSenders(group, 4)) Answer(std::to_wstring(sender));
  } else {
    return false;
  }
  return true;
}

// The texts of the history window's rows; it is opened for the peer when it is not open.
void AnswerHistory(int peer) {
  HWND frame = CHistoryFrame::OpenFrame(nullptr, peer, 3, nullptr, SW_SHOW);
  if (!frame) return;
  TestEnv::WaitFor([&] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return htmlayout::dom::element::root_element(ChatTest::ViewWindow(frame)).find_first("[id='CTRL_MESSAGES']").is_valid();
  });
  htmlayout::dom::element list =
      htmlayout::dom::element::root_element(ChatTest::ViewWindow(frame)).find_first("[id='CTRL_MESSAGES']");
  for (unsigned i = 0; list && i < list.children_count(); ++i) Answer(list.child(i).find_first(".text").text());
}

CFileView* FileViewOf(int peer) {
  HWND frame = FileOf(peer);
  if (!frame) return nullptr;
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(ChatTest::ViewWindow(frame), L"ATL.CWindowImpl"));
  return dynamic_cast<CFileView*>(object);
}

// The file window's commands; false without the window.
bool RunFile(const std::string& verb, int peer) {
  HWND frame = FileOf(peer);
  if (!frame) return false;
  if (verb == "fileaccept") {
    std::wstring chosen;
    Platform::ScopedFileDialogHook hook([&](const Platform::FileDialogRequest& request, std::wstring& path) {
      chosen = path = request.initial;
      return true;
    });
    if (!ChatTest::Command(frame, "BTN_ACCEPT", HTMLCMD_BUTTON_CLICK) || chosen.empty()) return false;
    Answer(chosen);
    return true;
  }
  const char* button = verb == "filereject" ? "BTN_REJECT" : "BTN_CANCEL";
  Platform::ScopedDialogHook ok([](const Platform::DialogRequest&) -> INT_PTR { return IDOK; });
  if (!ChatTest::Command(frame, button, HTMLCMD_BUTTON_CLICK)) return false;
  Answer(L"ok");
  return true;
}

// A button of the chat window's invitation page or of the call window; false without the window.
bool Press(const std::string& verb, int peer) {
  Platform::ScopedDialogHook ok([](const Platform::DialogRequest&) -> INT_PTR { return IDOK; });
  if (verb == "hangup") {
    // The frame asks its close question later, from its queue: served here under the hook.
    CChat_P2PView* call = CallTest::CallView(peer);
    if (!call || !ChatTest::PageCommand(call->m_hWnd, "BTN_HANGUP", HTMLCMD_BUTTON_CLICK)) return false;
    return TestEnv::WaitFor([&] {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      return CallTest::CallView(peer) == nullptr;
    }, 20000);
  }
  HWND frame = ChatOf(peer);
  if (!frame) return false;
  const char* button = verb == "accept" ? "BTN_ACCEPT" : verb == "reject" ? "BTN_REJECT" : "BTN_CANCEL";
  return ChatTest::PageCommand(ChatTest::View(frame).InvitePage().m_hWnd, button, HTMLCMD_BUTTON_CLICK);
}

// The calls' verbs; false for a verb that is none of them.
bool RunCall(const std::string& verb, const std::string& rest, int peer) {
  if (verb == "media") {
    g_played = CallTest::InstallMedia(std::atof(rest.c_str()));
    Answer(L"ok");
  } else if (verb == "invite") {
    HWND frame = ChatOf(peer);
    const char* command = rest.find(" video") != std::string::npos ? "CMD_VIDEO" : "CMD_VOIP";
    Answer(frame && ChatTest::Command(frame, command, HTMLCMD_COMMAND) ? L"ok" : L"fail");
  } else if (verb == "invitation") {
    HWND frame = ChatOf(peer);
    const CChatPage_Invite::Record* record = frame ? &ChatTest::View(frame).InvitePage().Invitation() : nullptr;
    Answer(record ? L"state=" + std::to_wstring(record->state) + L" type=" + std::to_wstring(record->type) +
                        L" direction=" + std::to_wstring(record->direction)
                  : L"none");
  } else if (verb == "accept" || verb == "reject" || verb == "cancel" || verb == "hangup") {
    Answer(Press(verb, peer) ? L"ok" : L"fail");
  } else if (verb == "call") {
    CChat_P2PView* call = CallTest::CallView(peer);
    Answer(call ? std::to_wstring(call->Type()) + L" " + std::to_wstring(call->Direction()) + L" " +
                      (call->MediaOpen() ? L"1" : L"0")
                : L"none");
  } else if (verb == "heard") {
    Answer(std::to_wstring(std::lround(g_played ? g_played->DominantHz(200) : 0)));
  } else if (verb == "seen") {
    CChat_P2PView* call = CallTest::CallView(peer);
    const CallTest::ShownPicture shown = call ? CallTest::Shown(call->RemoteTile()) : CallTest::ShownPicture();
    Answer(shown.number < 0 ? L"none" : std::to_wstring(shown.number) + L" " + std::to_wstring(std::lround(shown.meanError)));
  } else if (verb == "lines") {
    if (HWND frame = ChatOf(peer))
      for (const std::wstring& text : ChatTest::Lines(frame)) Answer(text);
  } else {
    return false;
  }
  return true;
}

bool Run(const std::string& line) {
  const size_t space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
  const int peer = std::atoi(rest.c_str());
  if (RunCall(verb, rest, peer) || RunGroup(verb, rest, peer)) return true;
  Tessel* core = Tessel::Instance();
  if (verb == "open") {
    // A user the contacts do not hold yet is looked up at the directory first, as a search row does.
    HWND frame = CChatFrame::OpenFrame(nullptr, peer, 0, nullptr, SW_SHOW);
    if (!frame) frame = MsgrMgr::Instance()->OpenChatById(peer, nullptr);
    Answer(frame ? L"ok" : L"fail");
  } else if (verb == "close") {
    if (HWND frame = ChatOf(peer)) core->CloseFrame(frame);
    Answer(L"ok");
  } else if (verb == "isopen") {
    Answer(ChatOf(peer) ? L"yes" : L"no");
  } else if (verb == "type") {
    HWND frame = ChatOf(peer);
    const size_t text = rest.find(' ');
    if (frame && text != std::string::npos) ChatTest::Type(frame, Platform::Utf8ToWide(rest.substr(text + 1)));
    Answer(frame ? L"ok" : L"fail");
  } else if (verb == "send") {
    HWND frame = ChatOf(peer);
    Answer(frame && ChatTest::Command(frame, "BTN_SEND", HTMLCMD_BUTTON_CLICK) ? L"ok" : L"fail");
  } else if (verb == "shown") {
    if (HWND frame = ChatOf(peer))
      for (const ChatTest::Item& item : ChatTest::Items(frame))
        Answer(std::to_wstring(item.member) + L"\t" + item.name + L"\t" + item.text);
  } else if (verb == "stored") {
    for (int sender : ChatTest::StoredSenders(peer)) Answer(std::to_wstring(sender));
  } else if (verb == "recent") {
    for (const auto& entry : CommonMgr::Instance()->funcDB_GetRecentFriends()) Answer(std::to_wstring(entry.first));
  } else if (verb == "clock") {
    if (rest == "manual" && !g_clock) {
      g_clock = std::make_unique<Platform::ManualClock>();
      g_scoped = std::make_unique<Platform::ScopedClock>(*g_clock);
    } else if (g_clock) {
      g_clock->Advance(static_cast<uint64_t>(std::atoll(rest.c_str())));
    }
    Answer(L"ok");
  } else if (verb == "reloadfriends") {
    MsgrMgr::Instance()->StartReloadFriends(0);
    Answer(L"ok");
  } else if (verb == "isfriend") {
    DB::tFriend row;
    row.friend_id = peer;
    Answer(LocalDB::Instance().Find(row) ? L"yes" : L"no");
  } else if (verb == "fileaccept" || verb == "filereject" || verb == "filecancel") {
    if (!RunFile(verb, peer)) Answer(L"fail");
  } else if (verb == "filestate") {
    CFileView* view = FileViewOf(peer);
    Answer(view ? std::to_wstring(view->Info().state) : L"none");
  } else if (verb == "notices") {
    for (const std::wstring& text : ChatTest::Notices()) Answer(text);
  } else if (verb == "filejam") {
    CFileView* view = FileViewOf(peer);
    Answer(view && ChatTest::JamReceivedFile(view->Info().file_id) ? L"ok" : L"fail");
  } else if (verb == "history") {
    AnswerHistory(peer);
  } else if (verb == "filehistory") {
    for (const auto& row : ChatTest::FileHistory()) Answer(std::to_wstring(row.first) + L"\t" + row.second);
  } else if (verb == TestEnv::kQuitCommand) {
    PeerClient::LogOff();
    return false;
  } else {
    Answer(L"unknown");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PeerClient::Peer peer;
  // The conversations are kept as the shipped settings keep them.
  peer.wired = &ChatTest::RecordNotices;
  peer.sections = "<Section value=\"message\"><item key=\"interval\" value=\"0\"/></Section>";
  peer.release = &CallTest::RemoveMedia;
  peer.run = &Run;
  return PeerClient::Main(argc, argv, peer);
}

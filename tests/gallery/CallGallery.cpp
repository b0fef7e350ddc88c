// The call window: connecting, in a voice call, in a video call with both pictures, and with the
// microphone off; and the camera view. The link comes up through a traversal server of the
// gallery's own, with the peer's end of it played here.
#include <boost/make_shared.hpp>

#include <algorithm>
#include <memory>
#include <vector>

#include "Gallery.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tEntry.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/ui/chat/P2PView.h"
#include "servers/stun/StunServer.h"

namespace {

const int kEva = 22;
const int kStunServer = 31;

// The traversal server of the gallery, and Eva's end of the call, so that the link comes up.
TestServers::StunServer& Server() {
  static TestServers::StunServer server{TestServers::StunServer::Options{}};
  return server;
}
std::unique_ptr<MSGR::P2PClient> g_peer;

bool StorePeer() {
  static const bool stored = [] {
    LocalDB& db = LocalDB::Instance();
    if (!db.Started()) db.Startup(4711);
    if (!db.Started()) return false;
    DB::tFriend row;
    row.friend_id = kEva;
    row.email = L"evam";
    row.fullname = L"Eva Martins";
    row.personmsg = L"Marking the essays";
    row.online = true;
    row.device = 1;
    db.Insert(row);
    DB::tEntry entry;
    entry.entry_type = L"STUN";
    entry.server_id = kStunServer;
    entry.entry_addr = Server().Address();
    db.Insert(entry);
    return true;
  }();
  return stored;
}

CChat_P2PView* ViewOf(HWND frame) {
  HWND view = ::GetWindow(frame, GW_CHILD);
  auto* object = static_cast<ATL::CWindowImplRoot*>(GetPropW(view, L"ATL.CWindowImpl"));
  return dynamic_cast<CChat_P2PView*>(object);
}

// A picture for a tile: a soft gradient with a bright square, 24 bits a pixel.
std::vector<unsigned char> Picture(int width, int height, int tone) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
      const bool square = x > width / 3 && x < width * 2 / 3 && y > height / 3 && y < height * 2 / 3;
      p[0] = static_cast<unsigned char>(square ? 230 : 60 + x * 80 / width);
      p[1] = static_cast<unsigned char>(square ? 200 : tone + y * 60 / height);
      p[2] = static_cast<unsigned char>(square ? 120 : 90 + y * 40 / height);
    }
  }
  return pixels;
}

HWND Call(int type, int level, bool micOff) {
  if (!StorePeer()) return nullptr;
  HWND frame = CP2PFrame::OpenFrame(nullptr, kEva, 0, nullptr, SW_SHOW);
  if (!frame) return nullptr;
  Gallery::Settle();
  CChat_P2PView* view = ViewOf(frame);
  if (!view) return frame;
  static int session = 4700;
  ++session;
  UI::CmdP2PConnectT<UI::UiData> connect;
  connect.id = session;
  connect.type = type;
  connect.direction = 1;
  connect.svrid = kStunServer;
  int answer = 0;
  Tessel::Instance()->PerformData(frame, &connect, &answer);
  Gallery::Settle();
  g_peer.reset();
  if (level == 4) {
    // Eva joins too, and the link comes up between the two.
    g_peer = std::make_unique<MSGR::P2PClient>(kEva, Tessel::Instance()->GetUserId(), 2, [](int, int, int) {},
                                               [](const void*, int) {});
    Netlib::SocketAddress local(0x7F000001, 0);
    g_peer->Stun().JoinSession(&local, Server().Address(), session, 0);
    for (int n = 0; n < 30 && !view->MediaOpen(); ++n) {
      ::Sleep(20);
      Gallery::Settle();
    }
  }
  if (type == 2 && level == 4) {
    const std::vector<unsigned char> remote = Picture(320, 240, 70), local = Picture(320, 240, 120);
    view->RemoteTile().OnVideoFrame(remote.data(), static_cast<int>(remote.size()), 320, 240, 24);
    view->LocalTile().OnVideoFrame(local.data(), static_cast<int>(local.size()), 320, 240, 24);
  }
  for (int n = 0; n < 5; ++n) Gallery::Settle();
  if (micOff) {
    HtmlCommandRecord record{};
    record.window = view->m_hWnd;
    record.code = HTMLCMD_COMMAND;
    const wchar_t id[] = L"CMD_MIC_MUTE";
    std::copy(id, id + sizeof(id) / sizeof(id[0]), record.id);
    ::SendMessageW(view->m_hWnd, WM_HTMLCOMMAND, HTMLCMD_COMMAND, reinterpret_cast<LPARAM>(&record));
  }
  Gallery::Settle();
  return frame;
}

const bool calls = Gallery::Register({"call", {
    Gallery::Shown("connecting", [] { return Call(2, 2, false); }),
    Gallery::Shown("voice", [] { return Call(1, 4, false); }),
    Gallery::Shown("video", [] { return Call(2, 4, false); }),
    Gallery::Shown("microphone-off", [] { return Call(1, 4, true); }),
}});

}  // namespace

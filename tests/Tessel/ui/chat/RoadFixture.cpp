#include "RoadFixture.h"

#include "ChatProbe.h"
#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "support/CommandLoop.h"
#include "support/TestSupport.h"

namespace ChatTest {

namespace {

std::vector<std::string> PeerLine(const std::wstring& directory, const std::string& account,
                                  const std::string& password, const std::string& home) {
  std::vector<std::string> line{TestEnv::TestBinDir() + "/Tessel/ui/chat/ChatPeer", TestEnv::BinDir(),
                                Platform::WideToUtf8(directory), account, password};
  if (!home.empty()) line.push_back(home);
  return line;
}

}  // namespace

Peer::Peer(const std::wstring& directory, const std::string& account, const std::string& password,
           const std::string& home)
    : LineProgram(PeerLine(directory, account, password, home), &CoreTest::Pump, TestEnv::kQuitCommand) {}

bool Peer::AwaitLine(const std::string& command, const std::string& part) {
  return AskUntil(command, [&](const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  });
}

void ChatRoad::SetUp() {
  // The windows' pages and texts, from the program folder's resource library.
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir()) + L"/");
  SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
  const CLibResource::Data table = GetLibResource()->LoadFileResource(L"ENG.xml");
  ASSERT_TRUE(table);
  GetLanguageTable().LoadXml(table.bytes, static_cast<int>(table.size));
  OnlineFixture::SetUp();
  LoginTest::Config().SetString(L"config", L"savechatmsg", L"true");
  LoginTest::Config().SetString(L"config", L"savegroupmsg", L"true");
  LoginTest::Config().SetString(L"message", L"interval", L"0");
  AddServerEntries();
  directory_.AddFriend(annId_, bobId_, L"Bob Example");
  directory_.AddFriend(bobId_, annId_, L"Ann Example");
}

HWND ChatRoad::OpenChat(int peer) {
  HWND frame = CChatFrame::OpenFrame(nullptr, peer, 0, nullptr, SW_SHOW);
  if (!frame || !CoreTest::PumpUntil([&] { return ControlWindow(frame) != nullptr; })) return nullptr;
  return frame;
}

bool ChatRoad::Shows(HWND frame, int member, const std::wstring& text) {
  for (const Item& item : Items(frame))
    if (item.member == member && item.text.find(text) != std::wstring::npos) return true;
  return false;
}

bool ChatRoad::BefriendOnline(Peer& bob) {
  DB::tFriend row;
  row.friend_id = bobId_;
  if (!CoreTest::PumpUntil([&] { return LocalDB::Instance().Find(row); })) return false;
  row.online = true;
  LocalDB::Instance().Update(row);
  bob.Ask("reloadfriends");
  return bob.AwaitLine("isfriend " + std::to_string(annId_), "yes");
}

}  // namespace ChatTest

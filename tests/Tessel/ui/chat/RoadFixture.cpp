#include "RoadFixture.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChatProbe.h"
#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "support/TestSupport.h"

extern char** environ;

namespace ChatTest {

namespace {

const int kBound = 60000;  // real milliseconds, only against hangs

}  // namespace

Peer::Peer(const std::wstring& directory, const std::string& account, const std::string& password) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string program = TestEnv::TestBinDir() + "/Tessel/ui/chat/ChatPeer";
  const std::string bin = TestEnv::BinDir();
  const std::string address = Platform::WideToUtf8(directory);
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(bin.c_str()),
                          const_cast<char*>(address.c_str()), const_cast<char*>(account.c_str()),
                          const_cast<char*>(password.c_str()), nullptr};
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  to_ = in[1];
  from_ = out[0];
}

Peer::~Peer() {
  if (to_ >= 0) {
    Ask("quit");
    close(to_);
  }
  if (pid_ > 0) {
    int status = 0;
    if (!TestEnv::WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 20000)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  if (from_ >= 0) close(from_);
}

std::vector<std::string> Peer::Ask(const std::string& command) {
  if (!command.empty()) {
    const std::string line = command + "\n";
    if (write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
  }
  return ReadAnswer();
}

std::vector<std::string> Peer::ReadAnswer() {
  std::vector<std::string> lines;
  TestEnv::WaitFor(
      [&] {
        CoreTest::Pump();
        pollfd ready{from_, POLLIN, 0};
        while (poll(&ready, 1, 10) > 0) {
          char c = 0;
          if (read(from_, &c, 1) != 1) return true;
          if (c != '\n') {
            pending_ += c;
            continue;
          }
          if (pending_ == ".") {
            pending_.clear();
            return true;
          }
          lines.push_back(pending_);
          pending_.clear();
        }
        return false;
      },
      kBound);
  return lines;
}

bool Peer::AwaitLine(const std::string& command, const std::string& part) {
  return TestEnv::WaitFor(
      [&] {
        for (const std::string& line : Ask(command))
          if (line.find(part) != std::string::npos) return true;
        return false;
      },
      kBound);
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

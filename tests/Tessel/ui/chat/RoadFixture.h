// The two-client tests' ground: this process is the first client (ann), logged in at the test
// servers; a second program (ChatPeer) is the other (bob), in a home of its own, driven by line
// commands.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "Tessel/core/OnlineFixture.h"

namespace ChatTest {

// The second client: its commands go to its standard input, its answers come back line by line
// while this client's own windows keep being served.
class Peer {
 public:
  Peer(const std::wstring& directory, const std::string& account, const std::string& password);
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // The answer's lines up to ".", with this client's messages served meanwhile.
  std::vector<std::string> Ask(const std::string& command);
  // Asks until the answer has a line holding `part`.
  bool AwaitLine(const std::string& command, const std::string& part);

 private:
  std::vector<std::string> ReadAnswer();

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string pending_;
};

class ChatRoad : public CoreTest::OnlineFixture {
 protected:
  void SetUp() override;
  HWND OpenChat(int peer);
  bool Shows(HWND frame, int member, const std::wstring& text);
  // Once ann's friend reload stored bob, his row is marked online here (the messenger test server
  // passes on no presence); bob reloads his friends until ann is one of them.
  bool BefriendOnline(Peer& bob);
};

}  // namespace ChatTest

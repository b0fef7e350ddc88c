// The two-client tests' ground: this process is the first client (ann), logged in at the test
// servers; a second program (ChatPeer) is the other (bob), in a home of its own, driven by line
// commands.
#pragma once

#include <string>
#include <vector>

#include "Tessel/core/OnlineFixture.h"
#include "support/LineProgram.h"

namespace ChatTest {

// The second client: its commands go to its standard input, its answers come back line by line
// while this client's own windows keep being served.
class Peer : public TestEnv::LineProgram {
 public:
  // `home`, when given, is the folder the client keeps its home in across starts.
  Peer(const std::wstring& directory, const std::string& account, const std::string& password,
       const std::string& home = std::string());

  // Asks until the answer has a line holding `part`.
  bool AwaitLine(const std::string& command, const std::string& part);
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

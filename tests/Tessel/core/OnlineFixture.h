// A core that logs in for real: the directory and messenger test servers on loopback, the log
// recorded, and the platform's manual clock on demand for the core's timers and the transport's
// re-sends (the directory request polls on the clock, so a login runs on the system clock). Port 7780 is held by the fixture unless a test asks for the LAN group, so no test but
// the LAN one joins the group or sends to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "LoginSupport.h"
#include "Platform/kernel/Clock.h"
#include "Platform/winsock/WinsockTypes.h"
#include "Tessel/db/RecordedLog.h"
#include "servers/directory/DirectoryServer.h"
#include "servers/messenger/MessengerServer.h"

namespace CoreTest {

class OnlineFixture : public CoreFixture {
 protected:
  static constexpr int kEngineWorkers = 2;
  void SetUp() override;
  void TearDown() override;

  // Inside the tests' private network namespace, whose only interface is loopback.
  static bool InPrivateNet();

  // Before SetUp: the transport kind to create the core with, and port 7780 left free.
  int transportKind_ = 0;
  bool lanPortFree_ = false;

  // The messenger server as the directory's "MSGR" entry, and its relay as the "TRAN" entry.
  void AddServerEntries();
  // Starts ann's password login and pumps until the client state is `until`.
  bool LogIn(int until = Tessel::kOnline);
  // The client states announced to the frame, in order, and the reason of the last offline one.
  std::vector<int> States() const;
  int LastOfflineReason() const;
  bool WentOfflineWith(int reason) const;
  // From now on the manual clock, starting where the system clock is, so the deadlines already
  // taken stay where they were.
  void UseManualClock();
  // Runs `f` while the manual clock, when in force, moves on by itself.
  void WhileClockMoves(const std::function<void()>& f);
  // Moves the clock on while pumping until `pred` holds, for at most `maxMs` of clock time.
  bool AdvanceUntil(const std::function<bool()>& pred, uint64_t maxMs);
  // A record as a messenger datagram of kind 4 from `sender` to ann.
  std::vector<uint8_t> Datagram(MSGR::MsgrData& record, int sender, uint32_t sequence) const;
  // The datagrams of `type` the messenger server received from ann.
  std::vector<TestServers::MessengerServer::Datagram> FromAnn(int type) const;

  std::unique_ptr<Platform::ManualClock> clock_;
  RecordedLog log_;
  TestServers::DirectoryServer directory_;
  std::unique_ptr<TestServers::MessengerServer> messenger_;
  std::unique_ptr<RecordingFrame> frame_;
  int annId_ = 0;
  int bobId_ = 0;

 private:
  SOCKET portHolder_ = INVALID_SOCKET;
};

}  // namespace CoreTest

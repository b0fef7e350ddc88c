// The meeting window of MeetWindowFixture with what a cast needs beside it: the cast test server
// and the TU relay on loopback, the server table's "CAST" and "TRAN" entries naming them, and a
// window of the test to cast. The user (42) chairs the meeting in mode 4 unless a test says else.
#pragma once

#include <memory>

#include "MeetWindowFixture.h"
#include "servers/cast/CastServer.h"
#include "servers/relay/TuRelay.h"

namespace SlideCastTest {

class Fixture : public MeetWindowTest::Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A row of the server table.
  static void AddEntry(const wchar_t* type, const Netlib::SocketAddress& address);
  static void RemoveEntries(const wchar_t* type);
  // The messenger network mode the client read at start-up (1: over the relay).
  void SetTransportKind(int kind);
  // Until the cast server has that many members in the session, pumping meanwhile.
  bool WaitForMembers(int session, size_t members);

  TestServers::CastServer castServer_;
  TestServers::TuRelay relay_;
  // A visible top-level window of the test thread, 300 x 200.
  HWND window_ = nullptr;

 private:
  int transportKind_ = 0;
};

}  // namespace SlideCastTest

// What the delivery tests share: this process is the client (ann) with its windows, against the
// directory and messenger test servers on the manual clock; the other client (bob) is the
// messenger traffic alone, so each of his datagrams is the test's to send.
#pragma once

#include <memory>
#include <string>

#include "Tessel/core/OnlineFixture.h"
#include "Tessel/net/msgr/TrafficClient.h"

namespace ChatTest {

class DeliveryRoad : public CoreTest::OnlineFixture {
 protected:
  static constexpr uint64_t kStepMs = 50;

  void SetUp() override;
  void TearDown() override;

  // Ann's password login; true once she is online, from then on on the manual clock.
  bool LogInThenStopTheClock();
  // Bob's client at the server (or at an address in front of it), his presence announced.
  void StartBob(const Netlib::SocketAddress& serverAddress);
  void StartBob() { StartBob(messenger_->UdpAddress()); }
  // A chat from bob to ann as his chat window writes it; the body's id.
  std::wstring BobSays(const std::wstring& text);
  // Ann's stored one-to-one messages with bob.
  size_t StoredWithBob() const;
  // The messages the directory keeps for `receiver`.
  size_t KeptFor(int receiver) const;
  // Ann's chat window with bob, its page loaded.
  HWND OpenChatWithBob();
  // Moves the clock on in small steps while pumping until `pred` holds, for at most `maxMs` of
  // clock time. The clock moves only between pumps, with a moment for the other threads after
  // each step, so a slow page costs no protocol time; a pump that waits on the clock itself
  // (a transport's close) has it moved on slowly meanwhile.
  bool Within(const std::function<bool()>& pred, uint64_t maxMs);
  bool Advance(uint64_t ms);

  std::unique_ptr<TrafficClient> bob_;
};

}  // namespace ChatTest

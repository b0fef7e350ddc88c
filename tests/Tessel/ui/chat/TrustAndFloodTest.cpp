// What arrives from outside cannot forge, flood or break the client: a chat of another user is
// taken only from the messenger server or from the address announced for its sender; one source
// fills only its own share of what waits for the client, and an exit request waits at most one
// pass behind a flood; log lines about bad datagrams are few whatever their number.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ChatProbe.h"
#include "DeliveryFixture.h"
#include "Platform/kernel/Processes.h"
#include "Platform/user/User.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/msgr/RawPeer.h"
#include "support/TestSupport.h"

namespace ChatTest {
namespace {

using MsgrTest::Bytes;
using MsgrTest::RawPeer;
typedef MSGR::ChatMessageT<MSGR::MsgrData> Chat;

class TrustRoad : public DeliveryRoad {
 protected:
  void SetUp() override {
    DeliveryRoad::SetUp();
    if (HasFatalFailure()) return;
    AddServerEntries();
    ASSERT_TRUE(LogInThenStopTheClock());
    StartBob();
    ASSERT_TRUE(messenger_->Endpoint(annId_, ann_));
  }
  // A chat of bob's as a datagram to ann, sequence `sequence`.
  Bytes BobChat(const std::wstring& id, const std::wstring& text, uint32_t sequence) {
    Chat chat;
    chat.sender = bobId_;
    chat.body = L"<text id=\"" + id + L"\"><![CDATA[" + text + L"]]></text>";
    return MsgrTest::Datagram(chat, MSGR::kMsgrAcked, bobId_, annId_, sequence);
  }
  // Ann's stored messages with bob whose text holds `part`.
  size_t StoredHolding(const std::wstring& part) const {
    if (!LocalDB::Instance().Started()) return 0;
    size_t n = 0;
    IBPP::Transaction tr = LocalDB::Instance().BeginTransaction(1);
    IBPP::Statement st = LocalDB::Instance().CreateStatement(tr);
    st->Execute("select context from tMessage where peer_id = " + std::to_string(bobId_));
    while (st->Fetch()) {
      std::string context;
      st->Get(1, context);
      n += Platform::Utf8ToWide(context).find(part) != std::wstring::npos ? 1 : 0;
    }
    return n;
  }
  size_t LogLines(const wchar_t* part) const {
    size_t n = 0;
    for (const auto& r : log_.Records()) n += r.text.find(part) != std::wstring::npos ? 1 : 0;
    return n;
  }

  Netlib::SocketAddress ann_;
};

class ForgedSources : public TrustRoad {};

TEST_F(ForgedSources, AChatFromAForeignPortIsDroppedAndOneFromTheAnnouncedPeerAddressTaken) {
  RawPeer forger;
  for (uint32_t i = 0; i < 20; ++i) forger.Send(ann_, BobChat(L"forged-" + std::to_wstring(i), L"forged", 900 + i));
  // Bob's own, through the server, after them: once it is stored the forged ones were handled.
  BobSays(L"genuine");
  ASSERT_TRUE(Within([&] { return StoredHolding(L"genuine") == 1; }, 10000));
  EXPECT_EQ(StoredHolding(L"forged"), 0u);
  EXPECT_EQ(forger.Acks(), 20u) << "acknowledged as datagrams, dropped as records";
  // Counted: a few lines, then one line a minute with the count.
  EXPECT_EQ(LogLines(L"not where its sender is"), 3u);
  ASSERT_TRUE(Advance(90000));
  EXPECT_EQ(LogLines(L"17 more like it in the last minute"), 1u);

  // The server announced bob at another address (his own messenger server): from there it is his.
  RawPeer bobsServer;
  DB::tFriend row;
  row.friend_id = bobId_;
  ASSERT_TRUE(Within([&] { return LocalDB::Instance().Find(row); }, 30000));
  row.entry_addr = Platform::Utf8ToWide(bobsServer.Address().ToString());
  LocalDB::Instance().Update(row);
  bobsServer.Send(ann_, BobChat(L"relayed", L"relayed by his server", 77));
  EXPECT_TRUE(Within([&] { return StoredHolding(L"relayed by his server") == 1; }, 10000));
  forger.Send(ann_, BobChat(L"forged-late", L"forged late", 78));
  BobSays(L"genuine again");
  ASSERT_TRUE(Within([&] { return StoredHolding(L"genuine again") == 1; }, 10000));
  EXPECT_EQ(StoredHolding(L"forged late"), 0u);
}

class FloodBounds : public TrustRoad {
 protected:
  // 20 000 replays of one chat with fresh sequences from a port of the test's, while the
  // client's window thread is busy elsewhere (nothing pumps): each waits its turn or is dropped.
  void Flood(RawPeer& from) {
    for (uint32_t i = 0; i < 20000; ++i) from.Send(ann_, BobChat(L"replayed", L"replayed", 100000 + i));
    // The transport took what it took once nothing more is acknowledged for a while.
    size_t acks = 0;
    do {
      acks = from.Acks();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (from.Acks() != acks);
  }
};

TEST_F(FloodBounds, ReplaysFromOneSourceFillOnlyItsShareAndAChatAfterThemIsStored) {
  RawPeer flooder;
  Flood(flooder);
  EXPECT_LE(flooder.Acks(), SourceQuota::kRecords) << "taken: at most the share of one source";
  EXPECT_LE(core_->QueuedEvents(), SourceQuota::kRecords + 16);
  BobSays(L"after the flood");
  EXPECT_TRUE(Within([&] { return StoredHolding(L"after the flood") == 1; }, 5000));
  EXPECT_EQ(StoredHolding(L"replayed"), 0u);
}

TEST_F(FloodBounds, AnExitRequestWaitsAtMostOnePassBehindTheFlood) {
  RawPeer flooder;
  Flood(flooder);
  const size_t queued = core_->QueuedEvents();
  ASSERT_GT(queued, 2u * Tessel::kEventsPerPass);
  // TesselExit, the program, asks as the updater does.
  HANDLE exit = Platform::StartProcess(Platform::Utf8ToWide(TestEnv::TestBinDir() + "/Tessel/main/TesselExit"), {});
  ASSERT_TRUE(exit);
  ASSERT_EQ(WaitForSingleObject(exit, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(exit);
  // One message at a time, until the client starts to log off.
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return core_->GetClientState() == Tessel::kLoggingOff;
  }));
  EXPECT_GE(core_->QueuedEvents() + Tessel::kEventsPerPass + 8, queued) << "handled after one pass, not the queue";
}

class LogRateLimit : public TrustRoad {};

TEST_F(LogRateLimit, AHundredThousandBadDatagramsWriteAFewLines) {
  RawPeer sender;
  MSGR::KeepT<MSGR::MsgrData> keep;
  Bytes bad = MsgrTest::Datagram(keep, MSGR::kMsgrPlain, bobId_, annId_, 0);
  bad[20] = 0x39;  // a type the client does not know
  bad[21] = 0x1B;
  size_t before = 0;
  for (const auto& r : log_.Records()) before += r.text.size() + r.function.size();
  for (int i = 0; i < 100000; ++i) {
    sender.Send(ann_, bad);
    // Lets the transport keep up; what it misses is not counted.
    if (i % 1000 == 999) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(Advance(2000));
  ASSERT_TRUE(Advance(90000));
  size_t after = 0;
  for (const auto& r : log_.Records()) after += r.text.size() + r.function.size();
  EXPECT_LT(after - before, 4096u);
  EXPECT_EQ(LogLines(L"loaddata failed"), 3u);
  EXPECT_EQ(LogLines(L"more like it in the last minute"), 1u);
}

}  // namespace
}  // namespace ChatTest

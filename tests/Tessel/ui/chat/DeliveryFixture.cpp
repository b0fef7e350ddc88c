#include "DeliveryFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "ChatProbe.h"
#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Common/OleDate.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Kernel.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/ui/chat/ChatView.h"
#include "support/TestSupport.h"

namespace ChatTest {

void DeliveryRoad::SetUp() {
  // The windows' pages and texts, from the program folder's resource library.
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir()) + L"/");
  SetLibResource(std::make_unique<CLibResource>(L"ResDll.dll"));
  const CLibResource::Data table = GetLibResource()->LoadFileResource(L"ENG.xml");
  ASSERT_TRUE(table);
  GetLanguageTable().LoadXml(table.bytes, static_cast<int>(table.size));
  OnlineFixture::SetUp();
  LoginTest::Config().SetString(L"config", L"savechatmsg", L"true");
  LoginTest::Config().SetString(L"message", L"interval", L"0");
  directory_.AddFriend(annId_, bobId_, L"Bob Example");
  directory_.AddFriend(bobId_, annId_, L"Ann Example");
}

void DeliveryRoad::TearDown() {
  if (bob_) bob_->Close([this](const std::function<void()>& f) { WhileClockMoves(f); });
  bob_.reset();
  OnlineFixture::TearDown();
}

// A login takes real time (the directory polls for its reply, the database is made): it runs on
// the system clock, and the manual one starts where that one is.
bool DeliveryRoad::LogInThenStopTheClock() {
  if (!LogIn()) return false;
  UseManualClock();
  return true;
}

void DeliveryRoad::StartBob(const Netlib::SocketAddress& serverAddress) {
  bob_ = std::make_unique<TrafficClient>(bobId_, *messenger_, serverAddress);
  ASSERT_TRUE(bob_->Attached());
  bob_->Announce(messenger_->Id());
  Netlib::SocketAddress at;
  ASSERT_TRUE(Within([&] { return messenger_->Endpoint(bobId_, at); }, 60000));
}

std::wstring DeliveryRoad::BobSays(const std::wstring& text) {
  static int count = 0;
  const std::wstring id = L"bob-" + std::to_wstring(++count);
  MSGR::ChatMessageT<MSGR::MsgrData> chat;
  chat.sender = bobId_;
  chat.body = L"<text id=\"" + id + L"\" from=\"Bob Example\"><![CDATA[" + text + L"]]></text>";
  chat.sent = NowAsOleDate();
  bob_->Traffic().SendToServer(annId_, chat);
  return id;
}

bool DeliveryRoad::Within(const std::function<bool()>& pred, uint64_t maxMs) {
  const uint64_t end = clock_->NowMs() + maxMs;
  std::atomic<bool> pumping{false}, stop{false};
  std::thread rescuer([&] {
    while (!stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (int i = 0; i < 50 && pumping; ++i) {
        clock_->Advance(1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }
  });
  struct Joined {
    std::atomic<bool>& stop;
    std::thread& thread;
    ~Joined() {
      stop = true;
      thread.join();
    }
  } joined{stop, rescuer};
  // The engine's timer waits a second from each tick it makes: a second of clock goes by only
  // once it has ticked, so re-sends keep their pace.
  Netlib::TaskEngine& engine = Netlib::TaskEngine::Instance();
  LONG ticks = engine.Ticks();
  uint64_t tickedAt = clock_->NowMs();
  for (;;) {
    pumping = true;
    CoreTest::Pump();
    pumping = false;
    if (pred()) return true;
    if (clock_->NowMs() >= end) return false;
    if (clock_->NowMs() - tickedAt >= 1000) {
      TestEnv::WaitFor([&] { return engine.Ticks() != ticks; }, 500);
      ticks = engine.Ticks();
      tickedAt = clock_->NowMs();
    }
    clock_->Advance(kStepMs);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

bool DeliveryRoad::Advance(uint64_t ms) {
  const uint64_t until = clock_->NowMs() + ms;
  return Within([&] { return clock_->NowMs() >= until; }, ms + kStepMs);
}

// None while ann is offline: her database is closed then.
size_t DeliveryRoad::StoredWithBob() const {
  return LocalDB::Instance().Started() ? StoredSenders(bobId_).size() : 0;
}

size_t DeliveryRoad::KeptFor(int receiver) const {
  size_t n = 0;
  for (const auto& m : directory_.Messages()) n += m.to_id == receiver && m.msg_tp == 3 ? 1 : 0;
  return n;
}

// Once ann's friend reload stored bob: his window opens only for a stored contact.
HWND DeliveryRoad::OpenChatWithBob() {
  DB::tFriend row;
  row.friend_id = bobId_;
  if (!Within([&] { return LocalDB::Instance().Find(row); }, 30000)) return nullptr;
  HWND frame = CChatFrame::OpenFrame(nullptr, bobId_, 0, nullptr, SW_SHOW);
  if (!frame || !Within([&] { return ControlWindow(frame) != nullptr; }, 10000)) return nullptr;
  return frame;
}

}  // namespace ChatTest

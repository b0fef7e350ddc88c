// The file client: the receiver over an in-process link fed block by block, the sender's window
// tuning, the names beside a taken destination, and two clients moving a file through the
// NAT-traversal test server (directly through its lossy forwarder, and through its relay) with
// every protocol timer on the manual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/db/RecordedLog.h"
#include "Tessel/net/engine/NetHelper.h"
#include "Tessel/net/engine/TaskEngine.h"
#include "Tessel/net/stun/StunSession.h"
#include "Tessel/ui/chat/FileBlock.h"
#include "Tessel/ui/chat/FileClient.h"
#include "Tessel/ui/chat/FileDestination.h"
#include "FileFaults.h"
#include "servers/stun/StunServer.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Report = std::tuple<int, int, int, int>;

std::string RandomContent(size_t size, unsigned seed) {
  std::minstd_rand random(seed);
  std::string content(size, '\0');
  for (char& c : content) c = static_cast<char>(random());
  return content;
}

// What the client reported, in order.
class Reports {
 public:
  P2P::FileClient::StateHandler Handler() {
    return [this](int state, int total, int done, int reason) {
      std::lock_guard<std::mutex> hold(lock_);
      list_.emplace_back(state, total, done, reason);
    };
  }
  std::vector<Report> List() const {
    std::lock_guard<std::mutex> hold(lock_);
    return list_;
  }
  bool Reached(int state) const {
    std::lock_guard<std::mutex> hold(lock_);
    return !list_.empty() && std::get<0>(list_.back()) == state;
  }
  std::string Text() const {
    std::ostringstream out;
    for (const Report& r : List())
      out << "(" << std::get<0>(r) << "," << std::get<1>(r) << "," << std::get<2>(r) << "," << std::get<3>(r) << ")";
    return out.str();
  }

 private:
  mutable std::mutex lock_;
  std::vector<Report> list_;
};

// A link that keeps what the client sends.
struct RecordingLink : P2P::FileLink {
  bool Join(const Netlib::SocketAddress&, int, uint32_t) override { return true; }
  int SendData(const void* data, int length) override { return Keep(data, length, false); }
  int SendDataAcked(const void* data, int length) override { return Keep(data, length, true); }
  void Close() override {}
  int Keep(const void* data, int length, bool acked) {
    std::lock_guard<std::mutex> hold(lock);
    const uint8_t* b = static_cast<const uint8_t*>(data);
    (acked ? sentAcked : sent).emplace_back(b, b + length);
    return static_cast<int>(sent.size() + sentAcked.size());
  }
  std::mutex lock;
  std::vector<Bytes> sent, sentAcked;
};

Bytes Block(int total, int offset, int length, const std::string& content, int payload = -1) {
  Bytes bytes(12);
  P2P::FileBlockHeader{total, length, offset}.Write(bytes.data());
  const int n = payload < 0 ? length : payload;
  for (int i = 0; i < n; ++i)
    bytes.push_back(static_cast<uint8_t>(offset + i < static_cast<int>(content.size()) ? content[offset + i] : 'x'));
  return bytes;
}

class FileClientLink : public ::testing::Test {
 protected:
  std::string Folder() {
    const std::string folder = TestEnv::Root() + "/received/";
    std::filesystem::create_directories(folder);
    return folder;
  }
  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
};

TEST_F(FileClientLink, TheReceiverTakesEachBlockOfTheAcceptedFileOnceAndDropsTheRest) {
  const std::string content = RandomContent(3072, 1);
  struct Case {
    const char* name;
    int size;
    std::vector<Bytes> packets;
    std::vector<Report> reports;  // after the link's own (2, 0, 0, 0)
  };
  const std::string one = content.substr(0, 1);
  const std::vector<Case> cases = {
      {"three whole blocks", 3072,
       {Block(3072, 0, 1024, content), Block(3072, 1024, 1024, content), Block(3072, 2048, 1024, content)},
       {{2, 3072, 1024, 0}, {2, 3072, 2048, 0}, {3, 0, 0, 0}}},
      {"one byte", 1, {Block(1, 0, 1, one)}, {{3, 0, 0, 0}}},
      {"a duplicate counts once", 2048,
       {Block(2048, 0, 1024, content), Block(2048, 0, 1024, content), Block(2048, 1024, 1024, content)},
       {{2, 2048, 1024, 0}, {3, 0, 0, 0}}},
      {"another total, an offset past the size or off the grid, bad lengths", 2048,
       {Block(4096, 0, 1024, content), Block(2048, 2048, 1024, content), Block(2048, 1000, 1024, content),
        Block(2048, 0, 1024, content, 1000), Block(2048, 0, 0, content), Block(2048, 1024, 1000, content),
        Block(2048, 0, 1025, content)},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reports reports;
    RecordingLink* link = nullptr;
    const std::wstring path = Platform::Utf8ToWide(Folder() + "table.bin");
    std::filesystem::remove(Platform::WideToUtf8(path));
    P2P::FileClient client(5, 2, 1, P2P::FileClient::kReceiver, path, c.size, reports.Handler(),
                           [&](int, int, int, const P2P::FileLinkHandlers&) {
                             auto made = std::make_unique<RecordingLink>();
                             link = made.get();
                             return std::unique_ptr<P2P::FileLink>(std::move(made));
                           });
    client.OnStunState(3, 4, 0);
    for (const Bytes& packet : c.packets) client.OnDataReceived(packet.data(), static_cast<int>(packet.size()));
    const bool complete = !c.reports.empty() && std::get<0>(c.reports.back()) == 3;
    // The whole file is reported once it is in place, which it reaches on a thread of its own.
    if (complete) {
      EXPECT_TRUE(TestEnv::WaitFor([&] { return reports.Reached(3); }));
    }
    std::vector<Report> expected{{2, 0, 0, 0}};
    expected.insert(expected.end(), c.reports.begin(), c.reports.end());
    EXPECT_EQ(reports.List(), expected) << reports.Text();
    EXPECT_EQ(TestEnv::FileExists(Platform::WideToUtf8(path)), complete);
    if (!complete) {
      client.Close();
      continue;
    }
    EXPECT_EQ(TestEnv::ReadFile(Platform::WideToUtf8(path)), content.substr(0, static_cast<size_t>(c.size)));
    std::lock_guard<std::mutex> hold(link->lock);
    ASSERT_FALSE(link->sentAcked.empty());
    EXPECT_EQ(link->sentAcked.back(), P2P::FileRequest(c.size, P2P::kCompletionOffset));
    client.Close();
  }
}

// A receiver over the in-process link, its link up and its thread running.
class ReceivingClient {
 public:
  ReceivingClient(const std::wstring& path, int size, int fileId = 5)
      : client(fileId, 2, 1, P2P::FileClient::kReceiver, path, size, reports.Handler(),
               [this](int, int, int, const P2P::FileLinkHandlers&) {
                 auto made = std::make_unique<RecordingLink>();
                 link = made.get();
                 return std::unique_ptr<P2P::FileLink>(std::move(made));
               }) {
    client.OnStunState(3, 4, 0);
  }
  void Take(const Bytes& packet) { client.OnDataReceived(packet.data(), static_cast<int>(packet.size())); }
  size_t Requests() {
    std::lock_guard<std::mutex> hold(link->lock);
    return link->sentAcked.size();
  }

  Reports reports;
  RecordingLink* link = nullptr;
  P2P::FileClient client;
};

class FileReceiveFaults : public FileClientLink {};

// A file that takes no more bytes ends the transfer at the block that failed: it is not asked
// for again, and the owner hears of it once.
TEST_F(FileReceiveFaults, ABlockThatCannotBeWrittenEndsTheTransfer) {
  const std::string content = RandomContent(4096, 3);
  ReceivingClient receiver(Platform::Utf8ToWide(Folder() + "jammed.bin"), 4096, 41);
  receiver.Take(Block(4096, 0, 1024, content));
  ASSERT_TRUE(ChatTest::JamReceivedFile(41));
  receiver.Take(Block(4096, 1024, 1024, content));
  receiver.Take(Block(4096, 2048, 1024, content));
  EXPECT_EQ(receiver.reports.List(),
            (std::vector<Report>{{2, 0, 0, 0}, {2, 4096, 1024, 0}, {4, 0, 0, P2P::FileClient::kReasonFile}}));
  const size_t requests = receiver.Requests();
  for (int turn = 0; turn < 3; ++turn) {
    clock_.Advance(P2P::FileClient::kTurnMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(receiver.Requests(), requests);
  EXPECT_TRUE(receiver.client.Close());
  EXPECT_FALSE(TestEnv::FileExists(Folder() + "jammed.bin"));
  // Nor is the part that came kept anywhere.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TestEnv::Root()))
    EXPECT_EQ(entry.path().filename().string().find("recv-41-"), std::string::npos) << entry.path();
}

class UiThreadBounds : public FileClientLink {};

// Nothing in Close waits on the other side or on the clock: with the peer silent and the clock
// standing still it returns, and the owner hears nothing after it.
TEST_F(UiThreadBounds, CloseReturnsWhileThePeerNeverAnswersAndCutsTheReports) {
  const std::string content = RandomContent(4096, 4);
  ReceivingClient receiver(Platform::Utf8ToWide(Folder() + "silent.bin"), 4096);
  receiver.Take(Block(4096, 0, 1024, content));
  EXPECT_TRUE(receiver.client.Close());
  const std::vector<Report> before = receiver.reports.List();
  receiver.Take(Block(4096, 1024, 1024, content));
  receiver.client.OnStunState(4, 0, 1);
  EXPECT_EQ(receiver.reports.List(), before);
}

// A file received into another file system is copied there by a thread of its own: a Close right
// after the last block does not wait for the copy, which still ends with the whole file in place.
TEST_F(UiThreadBounds, AFileForAnotherFileSystemArrivesAfterAnEarlyClose) {
  struct stat temporary {}, other {};
  const std::string shm = "/dev/shm";
  if (stat(TestEnv::Root().c_str(), &temporary) != 0 || stat(shm.c_str(), &other) != 0 ||
      temporary.st_dev == other.st_dev || access(shm.c_str(), W_OK) != 0)
    GTEST_SKIP() << "no second writable file system here";
  const std::string destination = shm + "/tessel-" + std::to_string(getpid()) + "-moved.bin";
  const std::string content = RandomContent(3 * 1024 * 1024, 5);
  ReceivingClient receiver(Platform::Utf8ToWide(destination), static_cast<int>(content.size()));
  for (int offset = 0; offset < static_cast<int>(content.size()); offset += 1024)
    receiver.Take(Block(static_cast<int>(content.size()), offset, 1024, content));
  EXPECT_TRUE(receiver.client.Close());
  ASSERT_TRUE(TestEnv::WaitFor([&] {
    return TestEnv::FileExists(destination) && TestEnv::ReadFile(destination).size() == content.size();
  }));
  EXPECT_EQ(TestEnv::ReadFile(destination), content);
  std::filesystem::remove(destination);
}

// A sender whose order and window a test sets, as if it had sent that far.
class SenderProbe : public P2P::FileClient {
 public:
  SenderProbe(Reports& reports)
      : FileClient(5, 1, 2, kSender, L"", 0, reports.Handler(), [](int, int, int, const P2P::FileLinkHandlers&) {
          return std::unique_ptr<P2P::FileLink>(new RecordingLink);
        }) {}
  void Set(int total, int next, int window) {
    total_ = total;
    nextSerial_ = next;
    window_ = window;
  }
};

TEST_F(FileClientLink, TheSendersWindowFollowsHowFarTheReceiversFirstGapIsBehind) {
  struct Case {
    int ahead, window;
    int newWindow;
    bool rewound;
  };
  const int s = 40;
  for (const Case& c : std::vector<Case>{{100, 100, 50, true},
                                         {5, 100, 150, false},
                                         {20, 100, 90, false},
                                         {50, 50, 10, true},
                                         {10, 10, 10, true},
                                         {15, 20, 10, false}}) {
    SCOPED_TRACE(testing::Message() << "ahead " << c.ahead << " window " << c.window);
    Reports reports;
    SenderProbe sender(reports);
    sender.Set(400 * 1024, s + c.ahead, c.window);
    const Bytes request = P2P::FileRequest(400 * 1024, s * 1024);
    sender.OnDataReceived(request.data(), 12);
    EXPECT_EQ(sender.Window(), c.newWindow);
    EXPECT_EQ(sender.NextSerial(), c.rewound ? s : s + c.ahead);
    EXPECT_EQ(reports.List(), (std::vector<Report>{{2, 400 * 1024, s * 1024, 0}}));
  }
  // A request for another file's total, a block or an offset off the grid changes nothing.
  Reports reports;
  SenderProbe sender(reports);
  sender.Set(400 * 1024, 100, 100);
  for (const Bytes& wrong : {P2P::FileRequest(1024, 0), Block(400 * 1024, 0, 1, "x"), P2P::FileRequest(400 * 1024, 100)})
    sender.OnDataReceived(wrong.data(), static_cast<int>(wrong.size()));
  EXPECT_TRUE(reports.List().empty());
  EXPECT_EQ(sender.Window(), 100);
}

TEST_F(FileClientLink, ATakenDestinationGivesNamesBesideItFromTheChosenStem) {
  struct Case {
    const wchar_t* path;
    int k;
    const wchar_t* named;
  };
  for (const Case& c : std::vector<Case>{{L"/d/name.ext", 0, L"/d/name.ext"},
                                         {L"/d/name.ext", 1, L"/d/name(1).ext"},
                                         {L"/d/name.ext", 2, L"/d/name(2).ext"},
                                         {L"/d/NOTES.TXT", 1, L"/d/NOTES(1).TXT"},
                                         {L"/d/a.tar.gz", 3, L"/d/a.tar(3).gz"},
                                         {L"/d.x/README", 1, L"/d.x/README(1)"},
                                         {L"/d/.profile", 1, L"/d/.profile(1)"}}) {
    EXPECT_EQ(P2P::NumberedDestination(c.path, c.k), c.named) << Platform::WideToUtf8(c.path);
  }
  const std::wstring last = P2P::LastResortDestination(L"/d/name.ext");
  EXPECT_EQ(last.substr(0, 8), L"/d/name(");
  EXPECT_EQ(last.substr(last.size() - 5), L").ext");
  EXPECT_NE(last, P2P::LastResortDestination(L"/d/name.ext"));
}

// Two clients through the test server, the engine and the protocol timers on the manual clock,
// which a pump moves on.
class FileClientLinkPair : public ::testing::Test {
 protected:
  void SetUp() override {
    NetHelper::InitWs2();
    Netlib::TaskEngine::Instance().Start(4);
    pump_ = std::thread([this] {
      while (!stop_) {
        clock_.Advance(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    folder_ = TestEnv::Root() + "/pair/";
    std::filesystem::create_directories(folder_);
    content_ = RandomContent(300 * 1024, 7);
    TestEnv::WriteFile(folder_ + "source.bin", content_);
  }
  void TearDown() override {
    sender_.reset();
    receiver_.reset();
    stop_ = true;
    pump_.join();
    Netlib::TaskEngine::Instance().Stop();
  }
  void Start(const TestServers::StunServer::Options& options, const std::string& destination) {
    server_ = std::make_unique<TestServers::StunServer>(options);
    sender_ = std::make_unique<P2P::FileClient>(31, 1001, 2002, P2P::FileClient::kSender,
                                                Platform::Utf8ToWide(folder_ + "source.bin"), 0, sent_.Handler());
    receiver_ = std::make_unique<P2P::FileClient>(31, 2002, 1001, P2P::FileClient::kReceiver,
                                                  Platform::Utf8ToWide(destination),
                                                  static_cast<int>(content_.size()), received_.Handler());
    ASSERT_TRUE(sender_->Connect(server_->Address(), 31, 0));
    ASSERT_TRUE(receiver_->Connect(server_->Address(), 31, 0));
  }
  bool BothFinished() {
    return TestEnv::WaitFor([&] { return sent_.Reached(3) && received_.Reached(3); }, 120000);
  }

  Platform::ManualClock clock_;
  Platform::ScopedClock scoped_{clock_};
  std::atomic<bool> stop_{false};
  std::thread pump_;
  std::string folder_;
  std::string content_;
  std::unique_ptr<TestServers::StunServer> server_;
  Reports sent_, received_;
  std::unique_ptr<P2P::FileClient> sender_, receiver_;
};

TEST_F(FileClientLinkPair, AFileCrossesADirectPathThatLosesFivePercentByteForByte) {
  RecordedLog log;
  TestServers::StunServer::Options options;
  options.forwardDirect = true;
  options.lossPercent = 5;
  const std::string destination = folder_ + "direct.bin";
  Start(options, destination);
  ASSERT_TRUE(BothFinished()) << "sender " << sent_.Text() << "\nreceiver " << received_.Text();
  EXPECT_GT(server_->DataLost(), 0);
  EXPECT_TRUE(server_->Relayed().empty());
  EXPECT_EQ(receiver_->Path(), Platform::Utf8ToWide(destination));
  EXPECT_EQ(TestEnv::ReadFile(destination), content_);
  // Every progress report of the receiver named the accepted size and grew.
  int last = 0;
  for (const Report& r : received_.List()) {
    if (std::get<0>(r) != 2 || std::get<1>(r) == 0) continue;
    EXPECT_EQ(std::get<1>(r), static_cast<int>(content_.size()));
    EXPECT_GT(std::get<2>(r), last);
    last = std::get<2>(r);
  }
  sender_->Close();
  receiver_->Close();
  if (log.Loaded()) {
    EXPECT_TRUE(log.Find(L"Thread::Stop()", L"").empty());
  }
}

TEST_F(FileClientLinkPair, ThroughTheRelayWithLossATakenDestinationGetsTheNumberedName) {
  TestServers::StunServer::Options options;
  options.dropHandshakes = true;
  options.lossPercent = 5;
  const std::string taken = folder_ + "report.txt";
  TestEnv::WriteFile(taken, "kept");
  Start(options, taken);
  ASSERT_TRUE(BothFinished()) << "sender " << sent_.Text() << "\nreceiver " << received_.Text();
  EXPECT_GT(server_->DataLost(), 0);
  EXPECT_FALSE(server_->Relayed().empty());
  EXPECT_EQ(TestEnv::ReadFile(taken), "kept");
  EXPECT_EQ(receiver_->Path(), Platform::Utf8ToWide(folder_ + "report(1).txt"));
  EXPECT_EQ(TestEnv::ReadFile(folder_ + "report(1).txt"), content_);
}

TEST_F(FileClientLinkPair, TenSecondsOfSilenceAfterTheFirstBlockFailBothSides) {
  TestServers::StunServer::Options options;
  options.forwardDirect = true;
  const std::string destination = folder_ + "silent.bin";
  Start(options, destination);
  // Silence counts from each side's first packet: the receiver's first block, the sender's first request.
  ASSERT_TRUE(TestEnv::WaitFor(
      [&] {
        for (const Report& r : sent_.List())
          if (std::get<0>(r) == 2 && std::get<1>(r) != 0) return true;
        return false;
      },
      60000))
      << sent_.Text();
  server_->SetSilent(true);
  ASSERT_TRUE(TestEnv::WaitFor([&] { return sent_.Reached(4) && received_.Reached(4); }, 60000))
      << "sender " << sent_.Text() << "\nreceiver " << received_.Text();
  EXPECT_EQ(sent_.List().back(), Report(4, 0, 0, 2));
  EXPECT_EQ(received_.List().back(), Report(4, 0, 0, 2));
  EXPECT_FALSE(TestEnv::FileExists(destination));
}

}  // namespace

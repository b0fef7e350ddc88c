// The share file workers: three failed fetches pause a second after
// each before the download fails, an address that is no file ends the worker at once; and the
// tasks' progress without a total, which is 0 %.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/kernel/Clock.h"
#include "Tessel/core/events/UiMeetEvents.h"
#include "Tessel/managers/CTask_GetFile.h"
#include "Tessel/managers/CTask_ShareFile.h"
#include "Tessel/managers/FileTaskFixture.h"
#include "Tessel/net/engine/TaskImpl.h"
#include "Tessel/ui/meeting/ShareFileWorkers.h"
#include "support/TestSupport.h"

namespace FileTasks {
namespace {

const UINT kSharePage = UI::SharePageT<UI::UiData>::kType;
typedef Netlib::TaskImpl<CTask_GetFile, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> GetTask;
typedef Netlib::TaskImpl<CTask_ShareFile, Netlib::NullOwner, Netlib::NullOwnerCanceled<Netlib::NullOwner>> ShareTask;

class ShareWorkers : public FileTaskTest {
 protected:
  // A loopback port nobody listens on.
  static int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    ::close(fd);
    return port;
  }
};

TEST_F(ShareWorkers, ProgressWithoutATotalIsZeroPerCent) {
  GetTask download;
  ASSERT_TRUE(download.Init(window_, 12, 4, 7, L"http://files.example/uploaddatadir/lesson.png"));
  ShareTask upload;
  ASSERT_TRUE(upload.Init(window_, 13, 4, 7, W(UserFile("lesson.png", "picture")), W(ftp_.Host())));
  const struct {
    CSharePageTask* task;
    double done, total;
    std::vector<std::pair<int, int>> stages;
  } cases[] = {
      {&download, 512, 0, {{4104, 0}}},
      {&download, 512, 1024, {{4104, 50}}},
      {&download, 1024, 1024, {{4104, 100}, {0, 0}}},
      {&upload, 512, 0, {{4102, 0}}},
      {&upload, 0, 0, {{4102, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
    seen_.clear();
    c.task->OnProgress(c.done, c.total);
    ASSERT_TRUE(PumpUntil([&] { return Of(kStage).size() >= c.stages.size(); }));
    std::vector<std::pair<int, int>> stages;
    for (const Seen& stage : Of(kStage)) stages.emplace_back(stage.stage, stage.percent);
    EXPECT_EQ(stages, c.stages);
  }
}

TEST_F(ShareWorkers, ThreeFailedFetchesEachPauseASecondBeforeTheDownloadFails) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  // Both fetches of each attempt are refused at once, so only the pauses wait on the clock.
  thread_GetFile worker;
  ASSERT_EQ(worker.Start(window_, 3, 2, 7, W("ftp://127.0.0.1:" + std::to_string(ClosedPort()) + "/missing.png")), 1);
  // The clock moves on in quarter seconds, real time giving the task its turn in between.
  uint64_t moved = 0;
  while (!Has(kSharePage) && moved < 10000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PumpUntil([] { return true; });
    if (Has(kSharePage)) break;
    clock.Advance(250);
    moved += 250;
  }
  ASSERT_TRUE(PumpUntil([&] { return Has(kSharePage); }));
  EXPECT_EQ(Of(kSharePage)[0].code, 4105);
  EXPECT_GE(moved, 3000u) << "three pauses of a second";
  EXPECT_LT(moved, 4000u) << "and no fourth";
  worker.ClearRunning();
  EXPECT_EQ(worker.Stop(3000), 1);
}

TEST_F(ShareWorkers, AnAddressThatIsNoFileToFetchEndsTheWorkerWithoutAWord) {
  thread_GetFile worker;
  ASSERT_EQ(worker.Start(window_, 3, 2, 7, L"file:///etc/hosts"), 1);
  EXPECT_EQ(worker.Stop(3000), 1);
  EXPECT_TRUE(seen_.empty());
}

}  // namespace
}  // namespace FileTasks

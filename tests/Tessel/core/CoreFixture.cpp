#include "CoreFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/user/User.h"
#include "Tessel/main/ClientWiring.h"
#include "support/TestSupport.h"

namespace CoreTest {

namespace {

bool g_quit = false;

}  // namespace

RecordingManager& OlderManager() {
  static RecordingManager manager(L"OlderManager");
  return manager;
}

RecordingManager& NewerManager() {
  static RecordingManager manager(L"NewerManager");
  return manager;
}

// Both exist before the client's own modules, in this order.
const bool g_linked = (OlderManager(), NewerManager(), true);

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      g_quit = true;
      continue;
    }
    DispatchMessageW(&msg);
  }
}

bool PumpUntil(const std::function<bool()>& pred) {
  return TestEnv::WaitFor([&] {
    Pump();
    return pred();
  });
}

void WhileClockMoves(Platform::ManualClock* clock, const std::function<void()>& f, uint64_t stepMs) {
  if (!clock) {
    f();
    return;
  }
  std::atomic<bool> stop{false};
  std::thread mover([&] {
    while (!stop) {
      clock->Advance(stepMs);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  f();
  stop = true;
  mover.join();
}

bool CoreFixture::QuitPosted() { return g_quit; }

void CoreFixture::SetUp() {
  OlderManager().Reset();
  NewerManager().Reset();
  g_quit = false;
  core_->SetExitCode(0);
  WireClient();
  window_ = core_->Create();
  ASSERT_TRUE(window_);
  ASSERT_TRUE(PumpUntil([&] { return core_->QueryFrame(3008, 0, 0, nullptr) != nullptr; }));
}

void CoreFixture::TearDown() {
  core_->SetClientState(Tessel::kOffline);
  core_->SetExitCode(0);
  core_->CloseFrame(nullptr);
  if (IsWindow(window_)) DestroyWindow(window_);
  Pump();
}

}  // namespace CoreTest

// A running core for each test: its hidden window created on the test's thread, the initial
// offline announcement handled (which opens the login window), and everything closed again after.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "RecordingFrame.h"
#include "RecordingManager.h"
#include "Platform/kernel/Clock.h"
#include "Tessel/core/Tessel.h"

namespace CoreTest {

// A record of any type for the dispatch tests.
class TestRecord : public SmartData::IData {
 public:
  explicit TestRecord(int type) : type_(type) {}
  int GetType() const override { return type_; }
  const wchar_t* GetName() const override { return L"TestRecord"; }

 private:
  int type_;
};

// Dispatches what the calling thread's queue holds; a WM_QUIT is remembered, not acted on.
void Pump();
// Pumps until `pred` holds (bounded in real time only against hangs).
bool PumpUntil(const std::function<bool()>& pred);
// Runs `f` while `clock`, when there is one, moves on by itself, `stepMs` every 100 us of real
// time, on a thread of its own (waits on the clock, such as Sleep, then end).
void WhileClockMoves(Platform::ManualClock* clock, const std::function<void()>& f, uint64_t stepMs = 20);

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static bool QuitPosted();

  Tessel* core_ = Tessel::Instance();
  HWND window_ = nullptr;
};

}  // namespace CoreTest

// What the messenger manager's tests share: the English texts of the resource library, a settings
// file of the test's own, the program folder at the build's (pages and sounds), a wave-out device
// that records what it is given, and a running core for the tests that open windows.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "Platform/media/PlaySound.h"
#include "Tessel/core/Tessel.h"

namespace MsgrTest {

// Remembers the length of every sound played; plays nothing.
class RecordingWaveOut : public Platform::WaveOutDevice {
 public:
  bool Play(const WAVEFORMATEX& format, const std::vector<BYTE>& samples, const std::atomic<bool>&) override;
  std::vector<size_t> Played() const;

 private:
  mutable std::mutex lock_;
  std::vector<size_t> played_;
};

// Loads the English table and the settings once per program.
void LoadTextsAndSettings();
// Dispatches what the calling thread's queue holds.
void Pump();

class MsgrCoreFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Tessel* core_ = Tessel::Instance();
  HWND window_ = nullptr;
  std::shared_ptr<RecordingWaveOut> sounds_;
};

}  // namespace MsgrTest

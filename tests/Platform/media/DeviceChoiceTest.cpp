// Which microphones and cameras a program is offered: the machine's own, or none; the generated
// ones only when the environment asks for them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "Platform/media/CameraSources.h"
#include "Platform/media/WaveIn.h"
#include "Platform/media/WaveInSources.h"
#include "Platform/media/Webcam.h"
#include "support/TestSupport.h"

namespace {

void SetChoice(const char* variable, const char* value) {
  if (value) {
    setenv(variable, value, 1);
  } else {
    unsetenv(variable);
  }
}

std::vector<std::wstring> Microphones() {
  std::vector<std::wstring> names;
  for (UINT i = 0; i < waveInGetNumDevs(); ++i) {
    WAVEINCAPSW caps{};
    if (waveInGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR) names.push_back(caps.szPname);
  }
  return names;
}

std::vector<std::wstring> Cameras() {
  std::vector<std::wstring> names;
  EnumVideoDevice(&names, [](void* context, const wchar_t* name) {
    static_cast<std::vector<std::wstring>*>(context)->push_back(name);
  });
  return names;
}

class DeviceChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::SetWaveInSources({});
    Platform::SetCameraSources({});
  }
  void TearDown() override { TestEnv::UseGeneratedDevices(); }
};

TEST_F(DeviceChoice, TheMicrophonesAreTheMachinesUnlessAGeneratedOneIsAskedFor) {
  // What this machine has: its sound card, or nothing.
  const size_t machine = Platform::MakeAlsaWaveInSource() ? 1 : 0;
  struct Case {
    const char* value;
    size_t count;
    const wchar_t* name;
  } cases[] = {
      {nullptr, machine, nullptr},
      {"alsa", machine, nullptr},
      {"none", 0, nullptr},
      {"tone", 1, L"Generated microphone (tone)"},
      {"silence", 1, L"Generated microphone (silence)"},
  };
  for (const Case& c : cases) {
    SetChoice("TESSEL_WAVEIN", c.value);
    Platform::SetWaveInSources({});
    const std::vector<std::wstring> names = Microphones();
    const char* shown = c.value ? c.value : "(unset)";
    ASSERT_EQ(names.size(), c.count) << shown;
    if (c.name) {
      EXPECT_EQ(names.front(), c.name) << shown;
    }
    EXPECT_EQ(Platform::WaveInSourceNamed("") != nullptr, c.count > 0) << shown;
  }
}

TEST_F(DeviceChoice, TheCamerasAreTheMachinesUnlessTheGeneratedOneIsAskedFor) {
  const std::vector<std::shared_ptr<Platform::CameraSource>> machine = Platform::VideoDeviceCameras();
  struct Case {
    const char* value;
    size_t count;
    const wchar_t* name;
  } cases[] = {
      {nullptr, machine.size(), nullptr},
      {"none", 0, nullptr},
      {"generated", 1, L"Tessel Camera"},
  };
  for (const Case& c : cases) {
    SetChoice("TESSEL_CAMERA", c.value);
    const std::vector<std::wstring> names = Cameras();
    const char* shown = c.value ? c.value : "(unset)";
    ASSERT_EQ(names.size(), c.count) << shown;
    if (c.name) {
      EXPECT_EQ(names.front(), c.name) << shown;
    }
    EXPECT_EQ(Platform::CameraSourceNamed(L"") != nullptr, c.count > 0) << shown;
  }
}

// Without a microphone nothing is recorded: no device opens, rather than a made-up sound.
TEST_F(DeviceChoice, WithoutAMicrophoneNoWaveInDeviceOpens) {
  SetChoice("TESSEL_WAVEIN", "none");
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = 16000;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = 32000;
  HWAVEIN device = nullptr;
  EXPECT_NE(waveInOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(device, nullptr);
}

}  // namespace

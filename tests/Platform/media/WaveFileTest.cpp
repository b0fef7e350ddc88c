// Played sound kept as a WAV file: the header of the first format, the samples in order, other
// formats left out, and the file the environment names taking every stream of the program.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/media/AudioFormat.h"
#include "Platform/media/WaveFileSink.h"
#include "support/TestSupport.h"

namespace {

uint32_t Get32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

uint16_t Get16(const std::string& bytes, size_t at) {
  uint16_t value = 0;
  std::memcpy(&value, bytes.data() + at, 2);
  return value;
}

std::string TempPath(const char* name) {
  char folder[] = "/tmp/wavefileXXXXXX";
  return std::string(mkdtemp(folder)) + "/" + name;
}

TEST(WaveFile, KeepsTheFirstFormatAndItsSamplesWholeAfterEveryWrite) {
  const std::string path = TempPath("played.wav");
  Platform::WaveFileSink sink(path);
  ASSERT_TRUE(sink.IsOpen());
  const WAVEFORMATEX mono = Platform::MonoPcm16(16000);
  const std::vector<int16_t> first = {1, -2, 3}, second = {32767, -32768};
  sink.Write(mono, first.data(), first.size());
  std::string bytes = TestEnv::ReadFile(path);
  ASSERT_EQ(bytes.size(), 44u + 6u) << "the file reads whole while it grows";
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Get16(bytes, 20), 1) << "PCM";
  EXPECT_EQ(Get16(bytes, 22), 1);
  EXPECT_EQ(Get32(bytes, 24), 16000u);
  EXPECT_EQ(Get32(bytes, 28), 32000u);
  EXPECT_EQ(Get16(bytes, 34), 16);

  WAVEFORMATEX stereo = mono;
  stereo.nChannels = 2;
  sink.Write(stereo, second.data(), 1);  // another speaker's format
  sink.Write(mono, second.data(), second.size());
  bytes = TestEnv::ReadFile(path);
  ASSERT_EQ(bytes.size(), 44u + 10u);
  EXPECT_EQ(Get32(bytes, 4), 36u + 10u);
  EXPECT_EQ(Get32(bytes, 40), 10u);
  std::vector<int16_t> data(5);
  std::memcpy(data.data(), bytes.data() + 44, 10);
  EXPECT_EQ(data, (std::vector<int16_t>{1, -2, 3, 32767, -32768}));
}

TEST(WaveFile, AFileThatCannotBeMadeTakesNothing) {
  Platform::WaveFileSink sink("/nonexistent-folder/played.wav");
  EXPECT_FALSE(sink.IsOpen());
  const int16_t sample = 5;
  sink.Write(Platform::MonoPcm16(8000), &sample, 1);
}

TEST(WaveFile, TheEnvironmentsFileTakesTheProgramsStreams) {
  const std::string path = TempPath("program.wav");
  ASSERT_EQ(setenv("TESSEL_WAVEOUT", ("file:" + path).c_str(), 1), 0);
  std::unique_ptr<Platform::WaveOutStream> stream = Platform::OpenWaveOutStream("", Platform::MonoPcm16(8000));
  EXPECT_FALSE(stream->PacesItself()) << "the writer keeps the pace";
  const std::vector<int16_t> tone = {100, 200, 300, 400};
  stream->Write(tone.data(), tone.size());
  EXPECT_EQ(TestEnv::ReadFile(path).size(), 44u + 8u);
  unsetenv("TESSEL_WAVEOUT");
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/kernel/Modules.h"
#include "Platform/mp4file/Mp4File.h"
#include "support/TestSupport.h"

namespace {

std::string Probe(const std::string& path) {
  return TestEnv::Output({"ffprobe", "-v", "error", "-show_entries",
                          "stream=codec_name,width,height,sample_rate,channels,nb_frames", "-of", "compact=p=0:nk=0",
                          path});
}

// The first picture of the file as 24-bit rows top down.
std::vector<uint8_t> FirstPicture(const std::string& path) {
  const std::string raw = TestEnv::Output(
      {"ffmpeg", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgr24", "-"});
  return std::vector<uint8_t>(raw.begin(), raw.end());
}

// Left half red, right half blue, as a 32-bit bottom-up frame; the top row green.
std::vector<uint8_t> Pattern(int width, int height) {
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 4, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &frame[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
      if (y < 4) {
        p[1] = 255;
      } else if (x < width / 2) {
        p[2] = 255;
      } else {
        p[0] = 255;
      }
    }
  }
  return frame;
}

std::vector<uint8_t> Tone(size_t bytes) {
  std::vector<uint8_t> pcm(bytes);
  for (size_t i = 0; i < bytes; ++i) pcm[i] = static_cast<uint8_t>((i / 4) % 64 * 2);
  return pcm;
}

struct Size {
  int width;
  int height;
};

class Mp4WriterSizes : public ::testing::TestWithParam<Size> {};

TEST_P(Mp4WriterSizes, WritesH264AndAacReadBackWithTheirPicture) {
  const Size size = GetParam();
  const std::string path = TestEnv::Root() + "/movie " + std::to_string(size.width) + ".mp4";
  const int32_t file = MP4File_Open(path.c_str(), 32000, 2, size.width, size.height, 2048, 15);
  ASSERT_NE(0, file);
  const std::vector<uint8_t> frame = Pattern(size.width, size.height);
  const std::vector<uint8_t> pcm = Tone(4096);
  for (int i = 0; i < 30; ++i) {
    MP4File_Write(file, MP4FILE_FRAME, frame.data(), static_cast<int32_t>(frame.size()));
    for (int k = 0; k < 2; ++k) MP4File_Write(file, MP4FILE_SOUND, pcm.data(), static_cast<int32_t>(pcm.size()));
  }
  MP4File_Close(file);

  const std::string probe = Probe(path);
  EXPECT_NE(std::string::npos, probe.find("codec_name=h264|width=" + std::to_string(size.width + size.width % 2) +
                                          "|height=" + std::to_string(size.height + size.height % 2)))
      << probe;
  EXPECT_NE(std::string::npos, probe.find("nb_frames=30")) << probe;
  EXPECT_NE(std::string::npos, probe.find("codec_name=aac|sample_rate=32000|channels=2")) << probe;

  const std::vector<uint8_t> picture = FirstPicture(path);
  const int width = size.width + size.width % 2;
  ASSERT_GE(picture.size(), static_cast<size_t>(width) * size.height * 3);
  auto at = [&](int x, int y) { return &picture[(static_cast<size_t>(y) * width + x) * 3]; };
  EXPECT_GT(at(1, 1)[1], 180) << "top row green: the rows were turned upright";
  EXPECT_GT(at(4, size.height - 8)[2], 180) << "left red";
  EXPECT_GT(at(size.width - 8, size.height - 8)[0], 180) << "right blue";
}

INSTANTIATE_TEST_SUITE_P(Mp4Writer, Mp4WriterSizes, ::testing::Values(Size{64, 48}, Size{65, 49}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(Mp4Writer, OpenThatCannotWriteGivesZeroAndLeavesNothing) {
  const std::string path = TestEnv::Root() + "/missing/movie.mp4";
  EXPECT_EQ(0, MP4File_Open(path.c_str(), 32000, 2, 64, 48, 2048, 15));
  EXPECT_FALSE(TestEnv::FileExists(path));
  EXPECT_EQ(0, MP4File_Open((TestEnv::Root() + "/sizeless.mp4").c_str(), 32000, 2, 0, 48, 2048, 15));
  EXPECT_FALSE(TestEnv::FileExists(TestEnv::Root() + "/sizeless.mp4"));
}

TEST(Mp4Writer, HandlesRiseAndUnknownOnesAreIgnored) {
  const std::string first = TestEnv::Root() + "/a.mp4";
  const std::string second = TestEnv::Root() + "/b.mp4";
  const int32_t a = MP4File_Open(first.c_str(), 0, 0, 32, 32, 500, 10);
  const int32_t b = MP4File_Open(second.c_str(), 0, 0, 32, 32, 500, 10);
  ASSERT_NE(0, a);
  EXPECT_GT(b, a);
  const std::vector<uint8_t> frame = Pattern(32, 32);
  MP4File_Write(b + 1, MP4FILE_FRAME, frame.data(), static_cast<int32_t>(frame.size()));
  MP4File_Close(b + 1);
  MP4File_Write(a, MP4FILE_FRAME, frame.data(), static_cast<int32_t>(frame.size()));
  MP4File_Close(a);
  MP4File_Close(a);
  MP4File_Close(b);
  EXPECT_NE(std::string::npos, Probe(first).find("nb_frames=1"));
  EXPECT_EQ(std::string::npos, Probe(first).find("aac")) << "no sound stream without a sample rate";
}

TEST(Mp4Writer, BoundByOrdinalAsTheRecordingLibraryLoadsIt) {
  HMODULE module = LoadLibraryW(L"libmp4file.v2.dll");
  ASSERT_NE(nullptr, module);
  auto ordinal = [&](uintptr_t n) {
    return reinterpret_cast<void (*)()>(GetProcAddress(module, reinterpret_cast<LPCSTR>(n)));
  };
  EXPECT_EQ(reinterpret_cast<void (*)()>(&MP4File_Open), ordinal(1));
  EXPECT_EQ(reinterpret_cast<void (*)()>(&MP4File_Close), ordinal(2));
  EXPECT_EQ(reinterpret_cast<void (*)()>(&MP4File_Write), ordinal(3));
  EXPECT_EQ(nullptr, ordinal(4));
  FreeLibrary(module);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/media/CameraSources.h"
#include "Platform/media/VideoCodec.h"

namespace {

const int kCodec = CEncoder::kCodecH264;

std::vector<uint8_t> Generated(uint32_t index, int width, int height) {
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 3);
  Platform::DrawGeneratedFrame(index, width, height, frame.data());
  return frame;
}

double Psnr(const uint8_t* a, const uint8_t* b, size_t n) {
  double squares = 0;
  for (size_t i = 0; i < n; ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    squares += d * d;
  }
  if (squares == 0) return 100;
  return 10 * std::log10(255.0 * 255.0 / (squares / n));
}

uint32_t U32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }

struct Coded {
  std::vector<uint8_t> bytes;
  int key = 0;
};

Coded EncodeOne(CEncoder& encoder, std::vector<uint8_t> frame) {
  Coded coded;
  coded.bytes.resize(frame.size() + 4096);
  int outLen = static_cast<int>(coded.bytes.size());
  const int result = encoder.Encode(frame.data(), static_cast<int>(frame.size()), coded.bytes.data(), outLen, coded.key);
  EXPECT_EQ(result, outLen);
  coded.bytes.resize(result > 0 ? result : 0);
  return coded;
}

TEST(VideoCodec, GeneratedFramesComeBackAsPicturesWithTheirNumbers) {
  const int w = 320, h = 240;
  CEncoder encoder;
  CDecoder decoder;
  ASSERT_NE(encoder.Open(kCodec, w, h, 20), 0);
  ASSERT_NE(decoder.Open(kCodec, w, h), 0);
  const int pictureLen = 8 + w * h * 3;
  std::vector<uint8_t> picture(pictureLen + 4096);
  for (uint32_t i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    const std::vector<uint8_t> frame = Generated(i, w, h);
    Coded coded = EncodeOne(encoder, frame);
    ASSERT_FALSE(coded.bytes.empty()) << "every picture gives its frame at once";
    if (i == 0) {
      EXPECT_EQ(coded.key, 1);
    }
    int outLen = static_cast<int>(picture.size());
    ASSERT_EQ(decoder.Decode(coded.bytes.data(), static_cast<int>(coded.bytes.size()), picture.data(), outLen), pictureLen);
    EXPECT_EQ(outLen, pictureLen);
    EXPECT_EQ(U32(&picture[0]), static_cast<uint32_t>(w));
    EXPECT_EQ(U32(&picture[4]), static_cast<uint32_t>(h));
    EXPECT_GT(Psnr(frame.data(), &picture[8], frame.size()), 30.0);
    EXPECT_EQ(Platform::ReadGeneratedFrameNumber(&picture[8], w, h), i) << "rows come back in the order given";
  }
}

TEST(VideoCodec, OutputThatDoesNotFitIsNotWritten) {
  const int w = 160, h = 120;
  CEncoder encoder;
  CDecoder decoder;
  ASSERT_NE(encoder.Open(kCodec, w, h, 20), 0);
  ASSERT_NE(decoder.Open(kCodec, w, h), 0);
  std::vector<uint8_t> frame = Generated(0, w, h);
  std::vector<uint8_t> small(16, 0xAB);
  int outLen = static_cast<int>(small.size()), key = 0;
  EXPECT_EQ(encoder.Encode(frame.data(), static_cast<int>(frame.size()), small.data(), outLen, key), 0);
  EXPECT_EQ(outLen, 0);
  EXPECT_EQ(small, std::vector<uint8_t>(16, 0xAB));

  Coded coded = EncodeOne(encoder, Generated(1, w, h));
  ASSERT_FALSE(coded.bytes.empty());
  const int pictureLen = 8 + w * h * 3;
  // One byte short of the picture, with a guard region after the capacity.
  std::vector<uint8_t> out(pictureLen + 64, 0xCD);
  outLen = pictureLen - 1;
  EXPECT_EQ(decoder.Decode(coded.bytes.data(), static_cast<int>(coded.bytes.size()), out.data(), outLen), 0);
  EXPECT_EQ(outLen, 0);
  EXPECT_EQ(out, std::vector<uint8_t>(pictureLen + 64, 0xCD));
}

TEST(VideoCodec, OpenRefusesWhatItCannotCode) {
  struct Case {
    int codec, width, height, rate;
  } cases[] = {{1001, 320, 240, 20}, {kCodec, 0, 240, 20}, {kCodec, 321, 240, 20}, {kCodec, 320, -2, 20}, {kCodec, 320, 240, 0}};
  for (const Case& c : cases) {
    CEncoder encoder;
    EXPECT_EQ(encoder.Open(c.codec, c.width, c.height, c.rate), 0) << c.codec << " " << c.width << "x" << c.height;
    EXPECT_EQ(encoder.IsOpen(), 0);
  }
  CDecoder decoder;
  EXPECT_EQ(decoder.Open(1001, 320, 240), 0);
  EXPECT_EQ(decoder.IsOpen(), 0);
  uint8_t out[64];
  int outLen = sizeof(out);
  uint8_t data[4] = {0, 0, 0, 1};
  EXPECT_EQ(decoder.Decode(data, sizeof(data), out, outLen), 0);
}

TEST(VideoCodec, ShortPicturesAndGarbageGiveNothing) {
  CEncoder encoder;
  ASSERT_NE(encoder.Open(kCodec, 320, 240, 20), 0);
  std::vector<uint8_t> frame = Generated(0, 320, 240);
  std::vector<uint8_t> out(frame.size());
  int outLen = static_cast<int>(out.size()), key = 0;
  EXPECT_EQ(encoder.Encode(frame.data(), static_cast<int>(frame.size()) - 1, out.data(), outLen, key), 0);

  CDecoder decoder;
  ASSERT_NE(decoder.Open(kCodec, 320, 240), 0);
  std::vector<uint8_t> garbage(500);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  outLen = static_cast<int>(out.size());
  EXPECT_EQ(decoder.Decode(garbage.data(), static_cast<int>(garbage.size()), out.data(), outLen), 0);
}

TEST(VideoCodec, ReopenedEncoderAtANewSizeGivesPicturesOfThatSize) {
  CEncoder encoder;
  CDecoder decoder;
  ASSERT_NE(encoder.Open(kCodec, 320, 240, 20), 0);
  ASSERT_NE(decoder.Open(kCodec, 320, 240), 0);
  std::vector<uint8_t> picture(8 + 640 * 480 * 3);
  Coded first = EncodeOne(encoder, Generated(0, 320, 240));
  int outLen = static_cast<int>(picture.size());
  ASSERT_EQ(decoder.Decode(first.bytes.data(), static_cast<int>(first.bytes.size()), picture.data(), outLen), 8 + 320 * 240 * 3);

  ASSERT_NE(encoder.Open(kCodec, 640, 480, 20), 0);
  Coded second = EncodeOne(encoder, Generated(7, 640, 480));
  EXPECT_EQ(second.key, 1) << "a reopened encoder starts with a key frame";
  outLen = static_cast<int>(picture.size());
  ASSERT_EQ(decoder.Decode(second.bytes.data(), static_cast<int>(second.bytes.size()), picture.data(), outLen), 8 + 640 * 480 * 3);
  EXPECT_EQ(U32(&picture[0]), 640u);
  EXPECT_EQ(U32(&picture[4]), 480u);
  EXPECT_EQ(Platform::ReadGeneratedFrameNumber(&picture[8], 640, 480), 7);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Compress.h"

namespace {

TEST(FilesCompress, RoundTripAndBlockLayout) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "block " + std::to_string(i % 7) + ";";
  std::vector<BYTE> block;
  const int size = CompressBuffer(text.data(), static_cast<int>(text.size()), block);
  ASSERT_GT(size, 4);
  EXPECT_LT(size, static_cast<int>(text.size()));
  const uint32_t stored = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
  EXPECT_EQ(stored, text.size());
  EXPECT_EQ(block[4], 0x78);  // a zlib stream header

  std::vector<BYTE> out;
  ASSERT_EQ(UncompressBuffer(block.data(), size, out), static_cast<int>(text.size()));
  EXPECT_EQ(std::string(out.begin(), out.begin() + text.size()), text);
}

TEST(FilesCompress, EmptyAndDamagedBlocks) {
  std::vector<BYTE> block, out;
  const int size = CompressBuffer("", 0, block);
  ASSERT_GT(size, 4);
  EXPECT_EQ(block[0] | block[1] | block[2] | block[3], 0);
  EXPECT_EQ(UncompressBuffer(block.data(), size, out), 0);

  const std::string text(1000, 'q');
  const int full = CompressBuffer(text.data(), 1000, block);
  std::vector<BYTE> shorter(block.begin(), block.begin() + full);
  shorter[0] = 200;  // stored length smaller than the data
  shorter[1] = 0;
  EXPECT_EQ(UncompressBuffer(shorter.data(), full, out), 0);

  std::vector<BYTE> huge(block.begin(), block.begin() + full);
  huge[3] = 0x7F;  // more than the stream could ever hold: refused, not allocated
  EXPECT_EQ(UncompressBuffer(huge.data(), full, out), 0);

  std::vector<BYTE> corrupt(block.begin(), block.begin() + full);
  corrupt[6] ^= 0xFF;
  EXPECT_EQ(UncompressBuffer(corrupt.data(), full, out), 0);
  EXPECT_EQ(UncompressBuffer(block.data(), 3, out), 0);
  EXPECT_EQ(UncompressBuffer(nullptr, 10, out), 0);
}

TEST(FilesCompress, AnExactBlockHoldsWhatItSaysWithinTheBound) {
  const std::string text(1000, 'q');
  std::vector<BYTE> block, out;
  const int size = CompressBuffer(text.data(), 1000, block);
  EXPECT_EQ(UncompressExact(block.data(), size, out, 1000), 1000);
  EXPECT_EQ(UncompressExact(block.data(), size, out, 999), 0) << "above the bound";
  std::vector<BYTE> longer(block.begin(), block.begin() + size);
  longer[0] = 0xE9;  // 1001: the stream inflates to less than it says
  longer[1] = 0x03;
  EXPECT_EQ(UncompressBuffer(longer.data(), size, out), 1000);
  EXPECT_EQ(UncompressExact(longer.data(), size, out, 4096), 0);
}

}  // namespace

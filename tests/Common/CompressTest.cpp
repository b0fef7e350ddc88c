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

// A block from outside says how long it inflates; what it may claim is bounded on its own, not
// only by what zlib could make of its size, and a refused length is never allocated.
TEST(UnpackLimits, ABlockClaimingMoreThanTheBoundIsRefusedBeforeAnythingIsAllocated) {
  std::vector<BYTE> claims4GiB(1024, 0x5A);
  claims4GiB[0] = claims4GiB[1] = claims4GiB[2] = claims4GiB[3] = 0xFF;
  const std::string zeros(kMostUncompressedBytes + 1, '\0');
  std::vector<BYTE> beyond;
  const int beyondSize = CompressBuffer(zeros.data(), static_cast<int>(zeros.size()), beyond);
  ASSERT_GT(beyondSize, 4);
  ASSERT_LT(beyondSize, 1 << 20) << "small enough for zlib's ratio to allow what it claims";
  const std::string text(1000, 't');
  std::vector<BYTE> thousand;
  const int thousandSize = CompressBuffer(text.data(), 1000, thousand);
  const struct {
    const char* what;
    const BYTE* block;
    int size;
    uint32_t bound;
  } refused[] = {
      {"1 KiB claiming 4 GiB", claims4GiB.data(), 1024, kMostUncompressedBytes},
      {"one byte beyond the absolute bound", beyond.data(), beyondSize, 0xFFFFFFFFu},
      {"beyond the caller's bound", thousand.data(), thousandSize, 999},
  };
  for (const auto& c : refused) {
    std::vector<BYTE> out;
    EXPECT_EQ(UncompressBuffer(c.block, c.size, out, c.bound), 0) << c.what;
    EXPECT_EQ(out.capacity(), 0u) << c.what;
  }
  std::vector<BYTE> out;
  EXPECT_EQ(UncompressBuffer(thousand.data(), thousandSize, out, 1000), 1000);
}

}  // namespace

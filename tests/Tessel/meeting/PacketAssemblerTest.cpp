#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Tessel/meeting/PacketAssembler.h"

namespace {

using MEET::PacketAssembler;

// Hands the fragments in and says what came out, as the frames' texts.
struct Feeder {
  PacketAssembler assembler;

  std::vector<std::string> Add(int group, int frame, int frameLength, int offset, const std::string& bytes) {
    PacketAssembler::FrameList out;
    assembler.AddFragment(out, group, frame, frameLength, offset, bytes.data(), static_cast<int>(bytes.size()));
    std::vector<std::string> texts;
    for (const auto& f : out) texts.emplace_back(f.first.get(), f.second);
    return texts;
  }
  // A whole frame in one fragment.
  std::vector<std::string> Whole(int group, int frame, const std::string& bytes) {
    return Add(group, frame, static_cast<int>(bytes.size()), 0, bytes);
  }
};

typedef std::vector<std::string> Texts;

TEST(PacketAssembler, FragmentsMakeAFrameInAnyOrder) {
  Feeder f;
  EXPECT_EQ(f.Add(0, 0, 9, 6, "ghi"), Texts{});
  EXPECT_EQ(f.Add(0, 0, 9, 0, "abc"), Texts{});
  EXPECT_EQ(f.Add(0, 0, 9, 3, "def"), Texts{"abcdefghi"});
  EXPECT_EQ(f.assembler.Items(0), 0u) << "a frame handed out is not kept";
}

TEST(PacketAssembler, FramesOfAGroupComeOutInOrderOnceTheEarlierOnesComplete) {
  Feeder f;
  EXPECT_EQ(f.Whole(0, 1, "one"), Texts{});
  EXPECT_EQ(f.Whole(0, 2, "two"), Texts{});
  EXPECT_EQ(f.Whole(0, 0, "zero"), (Texts{"zero", "one", "two"}));
  EXPECT_EQ(f.Whole(0, 1, "one"), Texts{}) << "a frame already handed out";
  EXPECT_EQ(f.Whole(0, 4, "four"), Texts{}) << "held until frame 3";
  EXPECT_EQ(f.Whole(0, 3, "three"), (Texts{"three", "four"}));
}

TEST(PacketAssembler, AGroupsKeyFrameEndsTheOlderGroups) {
  Feeder f;
  for (int group = 0; group < 5; ++group) f.Add(group, 0, 10, 0, "half");  // key frames never complete
  f.Whole(3, 1, "held");
  EXPECT_EQ(f.assembler.Groups(), 5u);
  EXPECT_EQ(f.Whole(5, 0, "key5"), Texts{"key5"});
  EXPECT_EQ(f.assembler.Groups(), 1u);
  for (int group = 0; group < 5; ++group) {
    EXPECT_EQ(f.Add(group, 0, 10, 4, "restt"), Texts{}) << group;
    EXPECT_EQ(f.Whole(group, 0, "late"), Texts{}) << group;
  }
  EXPECT_EQ(f.assembler.Groups(), 1u) << "nothing of the older groups comes back";
  EXPECT_EQ(f.Whole(5, 1, "next"), Texts{"next"});
}

TEST(PacketAssembler, RefusedFragmentsChangeNothing) {
  struct Case {
    const char* what;
    int frameLength, offset, len;
  } cases[] = {
      {"past the end", 10, 8, 3},
      {"frame length 0", 0, 0, 1},
      {"negative frame length", -5, 0, 1},
      {"longer than the largest frame", PacketAssembler::kMaxFrameLength + 1, 0, 1},
      {"negative offset", 10, -4, 4},
      {"negative length", 10, 0, -1},
      {"offset and length overflow", INT_MAX, INT_MAX - 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Feeder f;
    EXPECT_EQ(f.Add(0, 0, 10, 0, "abcde"), Texts{});
    const std::string bytes(c.len > 0 ? c.len : 4, 'x');
    PacketAssembler::FrameList out;
    f.assembler.AddFragment(out, 0, 0, c.frameLength, c.offset, bytes.data(), c.len);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(f.Add(0, 0, 10, 5, "fghij"), Texts{"abcdefghij"}) << "the frame was left as it was";
  }
}

TEST(PacketAssembler, AFrameLengthOtherThanTheFramesIsRefused) {
  Feeder f;
  EXPECT_EQ(f.Add(0, 0, 10, 0, "abcde"), Texts{});
  EXPECT_EQ(f.Add(0, 0, 5, 0, "vwxyz"), Texts{});
  EXPECT_EQ(f.Add(0, 0, 10, 5, "fghij"), Texts{"abcdefghij"});
}

TEST(PacketAssembler, ARepeatedFragmentDoesNotStandInForALostOne) {
  Feeder f;
  EXPECT_EQ(f.Add(0, 0, 9, 0, "abc"), Texts{});
  EXPECT_EQ(f.Add(0, 0, 9, 0, "abc"), Texts{});
  EXPECT_EQ(f.Add(0, 0, 9, 3, "def"), Texts{}) << "bytes 6 to 8 never came";
  EXPECT_EQ(f.Add(0, 0, 9, 2, "cdefg"), Texts{}) << "an overlap counts only its new bytes";
  const Texts done = f.Add(0, 0, 9, 7, "hi");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0], "abcdefghi");
}

TEST(PacketAssembler, BuffersStartZeroedWithSpareBytes) {
  PacketAssembler assembler;
  PacketAssembler::FrameList out;
  assembler.AddFragment(out, 0, 0, 3, 0, "xyz", 3);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(std::string(out.front().first.get(), 3 + 4), std::string("xyz\0\0\0\0", 7));
}

TEST(PacketAssembler, HeldGroupsAndFramesAreBounded) {
  Feeder f;
  for (int group = 0; group < static_cast<int>(PacketAssembler::kMaxGroups) + 4; ++group) f.Add(group, 0, 4, 0, "ab");
  EXPECT_EQ(f.assembler.Groups(), PacketAssembler::kMaxGroups);
  EXPECT_EQ(f.Add(0, 0, 4, 2, "cd"), Texts{}) << "the oldest group went";

  const int group = 100;
  for (int frame = 1; frame <= static_cast<int>(PacketAssembler::kMaxItemsPerGroup) + 10; ++frame) f.Whole(group, frame, "f");
  EXPECT_EQ(f.assembler.Items(group), PacketAssembler::kMaxItemsPerGroup);

  Feeder big;
  const int huge = PacketAssembler::kMaxFrameLength;
  for (int frame = 0; frame < 10; ++frame) big.Add(7, frame, huge, 0, "x");
  EXPECT_LE(big.assembler.Items(7) * static_cast<int64_t>(huge), PacketAssembler::kMaxHeldBytes);
}

TEST(PacketAssembler, ClearForgetsEverything) {
  Feeder f;
  f.Whole(5, 0, "key");
  f.Add(5, 1, 4, 0, "ab");
  f.assembler.Clear();
  EXPECT_EQ(f.assembler.Groups(), 0u);
  EXPECT_EQ(f.Whole(0, 0, "again"), Texts{"again"}) << "older groups are taken again";
}

}  // namespace

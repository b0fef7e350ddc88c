#include "Tessel/meeting/AudioFilter.h"

#include <gtest/gtest.h>

#include "FilterFixture.h"

namespace {

using FilterTest::Handed;

class Sink : public CAudioFilter::ICallback, public FilterTest::Recorder {
 public:
  void OnFilteredAudio(int sourceId, const char* packet, int len) override { Add(sourceId, packet, len); }
};

const int kDelayMs = 200;

class AudioFilter : public FilterTest::ClockedFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(filter_.Start(&sink_, kDelayMs, 10));  // at most 20 held
    ASSERT_TRUE(Settled(0));
  }
  void TearDown() override { filter_.Stop(); }

  // Packets named by their sequence, pushed and sorted in.
  void Push(std::initializer_list<int> sequences, int sourceId = 4) {
    for (const int sequence : sequences) {
      const std::string bytes = std::to_string(sequence);
      ASSERT_TRUE(Settled([&] {
        filter_.Push(sourceId, bytes.data(), static_cast<int>(bytes.size()), static_cast<WORD>(sequence));
      }));
    }
  }
  std::vector<std::string> Sequences() {
    std::vector<std::string> seen;
    for (const auto& handed : sink_.Seen()) seen.push_back(handed.second);
    return seen;
  }

  Sink sink_;
  CAudioFilter filter_;
};

typedef std::vector<std::string> Seqs;

TEST_F(AudioFilter, PacketsAreHandedOnInSequenceOrder) {
  struct Case {
    const char* what;
    std::initializer_list<int> pushed;
    Seqs handed;
  } cases[] = {
      {"out of order", {4, 5, 7, 6}, {"4", "5", "6", "7"}},
      {"late", {4, 3, 5}, {"4", "5"}},
      {"duplicate of a queued one", {4, 6, 6, 5}, {"4", "5", "6"}},
      {"duplicate of a handed one", {4, 4, 5}, {"4", "5"}},
      {"out of order across the wrap of the numbers", {65534, 0, 65535}, {"65534", "65535", "0"}},
  };
  int sourceId = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sink_.Clear();
    Push(c.pushed, ++sourceId);
    EXPECT_EQ(Sequences(), c.handed);
  }
}

TEST_F(AudioFilter, AMissingPacketIsWaitedForOnlyThatLong) {
  Push({4, 6});
  EXPECT_EQ(Sequences(), Seqs{"4"});
  ASSERT_TRUE(Step(kDelayMs));
  EXPECT_EQ(Sequences(), Seqs{"4"}) << "exactly the delay";
  ASSERT_TRUE(Step(50));
  EXPECT_EQ(Sequences(), (Seqs{"4", "6"}));
  Push({5});
  EXPECT_EQ(Sequences(), (Seqs{"4", "6"})) << "5 is late now";
}

TEST_F(AudioFilter, ASenderHoldsNoMoreThanTheQueueLimit) {
  Push({1});
  Push({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
  EXPECT_EQ(Sequences(), Seqs{"1"});
  Push({23});  // the 21st held: 3 goes on without its predecessor, and the rest follow in turn
  Seqs handed{"1"};
  for (int sequence = 3; sequence <= 23; ++sequence) handed.push_back(std::to_string(sequence));
  EXPECT_EQ(Sequences(), handed);
}

TEST_F(AudioFilter, ASenderSilentForTenSecondsStartsAfresh) {
  Push({100});
  ASSERT_TRUE(Step(10000));
  Push({50});
  EXPECT_EQ(Sequences(), Seqs{"100"}) << "still the same sender: 50 is late";
  ASSERT_TRUE(Step(10001));
  Push({50});
  EXPECT_EQ(Sequences(), (Seqs{"100", "50"}));
}

TEST_F(AudioFilter, StopFreesHeldPacketsUnseen) {
  Push({4, 6, 7});
  filter_.Stop();
  EXPECT_EQ(Sequences(), Seqs{"4"});
  EXPECT_FALSE(filter_.Start(&sink_, kDelayMs, 0)) << "no queue limit can be made of it";
}

}  // namespace

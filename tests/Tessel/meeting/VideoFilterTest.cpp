#include "Tessel/meeting/VideoFilter.h"

#include <gtest/gtest.h>

#include "FilterFixture.h"

namespace {

using FilterTest::Handed;

class Sink : public CVideoFilter::ICallback, public FilterTest::Recorder {
 public:
  void OnFilteredVideo(int sourceId, const char* packet, int len) override { Add(sourceId, packet, len); }
};

const uint64_t kPeriodMs = 25;  // at rate 20

class VideoFilter : public FilterTest::ClockedFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(filter_.Start(&sink_, 500, 20));
    ASSERT_TRUE(Settled(0));  // the first, empty pass
  }
  void TearDown() override { filter_.Stop(); }

  void Push(int sourceId, const std::string& bytes) {
    ASSERT_TRUE(Settled([&] { filter_.Push(sourceId, bytes.data(), static_cast<int>(bytes.size())); }));
  }

  Sink sink_;
  CVideoFilter filter_;
};

TEST_F(VideoFilter, APacketIntoAnEmptyQueueWaitsATwentiethOfASecond) {
  Push(4, "frame");
  EXPECT_EQ(sink_.Count(), 0u);
  ASSERT_TRUE(Step(kPeriodMs));
  EXPECT_EQ(sink_.Count(), 0u) << "25 ms after the empty pass";
  ASSERT_TRUE(Step(kPeriodMs));
  EXPECT_EQ(sink_.Seen(), (Handed{{4, "frame"}}));
}

TEST_F(VideoFilter, ABurstIsReleasedOnePacketPerPass) {
  for (int i = 0; i < 10; ++i) Push(4, std::to_string(i));
  ASSERT_TRUE(Step(kPeriodMs));
  for (size_t pass = 1; pass <= 10; ++pass) {
    ASSERT_TRUE(Step(kPeriodMs));
    ASSERT_EQ(sink_.Count(), pass);
  }
  const Handed seen = sink_.Seen();
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].second, std::to_string(i));
}

TEST_F(VideoFilter, SendersAreReleasedOneEachPerPassInAscendingId) {
  for (const auto& [id, bytes] : Handed{{9, "a"}, {-3, "b"}, {9, "c"}, {-3, "d"}}) Push(id, bytes);
  ASSERT_TRUE(Step(kPeriodMs));
  ASSERT_TRUE(Step(kPeriodMs));
  EXPECT_EQ(sink_.Seen(), (Handed{{-3, "b"}, {9, "a"}}));
  ASSERT_TRUE(Step(kPeriodMs));
  EXPECT_EQ(sink_.Seen(), (Handed{{-3, "b"}, {9, "a"}, {-3, "d"}, {9, "c"}}));
}

TEST_F(VideoFilter, ASenderSilentForAMinuteIsForgotten) {
  Push(4, "first");
  ASSERT_TRUE(Step(50));
  ASSERT_EQ(sink_.Count(), 1u);
  ASSERT_TRUE(Step(59950));
  EXPECT_EQ(filter_.Sources(), 1u) << "silent for exactly 60 s";
  ASSERT_TRUE(Step(kPeriodMs));
  EXPECT_EQ(filter_.Sources(), 0u);
  Push(4, "again");
  EXPECT_EQ(filter_.Sources(), 1u);
  ASSERT_TRUE(Step(kPeriodMs));
  EXPECT_EQ(sink_.Count(), 1u);
  ASSERT_TRUE(Step(kPeriodMs));
  EXPECT_EQ(sink_.Count(), 2u);
}

TEST_F(VideoFilter, StopFreesQueuedPacketsUnseenAndTheFilterStartsAgain) {
  Push(4, "a");
  Push(5, "b");
  filter_.Stop();
  filter_.Push(4, "late", 4);
  EXPECT_EQ(sink_.Count(), 0u);
  EXPECT_EQ(filter_.Sources(), 0u);
  EXPECT_FALSE(filter_.Start(&sink_, 500, 0)) << "no pace can be made of it";
  ASSERT_TRUE(Settled([&] { ASSERT_TRUE(filter_.Start(&sink_, 500, 20)); }));
  EXPECT_FALSE(filter_.Start(&sink_, 500, 40)) << "already running";
  Push(4, "c");
  ASSERT_TRUE(Step(kPeriodMs));
  ASSERT_TRUE(Step(kPeriodMs));
  EXPECT_EQ(sink_.Seen(), (Handed{{4, "c"}}));
}

TEST_F(VideoFilter, SendersBeyondTheCountAreNotTakenIn) {
  const int senders = static_cast<int>(CVideoFilter::kMaxSources) + 1;
  for (int id = 1; id <= senders; ++id) Push(id, "x");
  ASSERT_TRUE(Step(kPeriodMs));
  ASSERT_TRUE(Step(kPeriodMs));
  EXPECT_EQ(filter_.Sources(), CVideoFilter::kMaxSources);
  const Handed seen = sink_.Seen();
  ASSERT_EQ(seen.size(), CVideoFilter::kMaxSources);
  EXPECT_EQ(seen.back().first, senders - 1);
}

// The filter holds bytes, not packets, to a bound per sender and in all: a sender that floods the
// meeting loses its oldest packets, counted, and the others' video goes on.
class ReceiveFilterBytes : public FilterTest::ClockedFixture {
 protected:
  static constexpr int kLength = 1000;
  static size_t Packets(int count) { return static_cast<size_t>(count) * MEET::FilterPacket::CostOf(kLength); }
  static std::string Numbered(int n) {
    std::string bytes = std::to_string(n);
    bytes.resize(kLength, '.');
    return bytes;
  }
  void Start(CVideoFilter& filter) {
    ASSERT_TRUE(filter.Start(&sink_, 500, 20));
    ASSERT_TRUE(Settled(0));
  }
  void Push(CVideoFilter& filter, int sourceId, int first, int count) {
    for (int n = first; n < first + count; ++n) {
      const std::string bytes = Numbered(n);
      ASSERT_TRUE(Settled([&] { filter.Push(sourceId, bytes.data(), kLength); }));
    }
  }
  Handed FirstRelease() {
    EXPECT_TRUE(Step(kPeriodMs));
    EXPECT_TRUE(Step(kPeriodMs));
    return sink_.Seen();
  }

  Sink sink_;
};

TEST_F(ReceiveFilterBytes, AFloodingSenderIsHeldUnderItsBoundWhileAnotherSendersVideoPlays) {
  CVideoFilter filter(Packets(10), Packets(1000));
  Start(filter);
  Push(filter, 4, 0, 100);
  Push(filter, 9, 0, 1);
  EXPECT_LE(filter.Held(), Packets(11));
  EXPECT_EQ(filter.Dropped(), 90u);
  EXPECT_EQ(FirstRelease(), (Handed{{4, Numbered(90)}, {9, Numbered(0)}})) << "the newest of the flood stayed";
  filter.Stop();
  EXPECT_EQ(filter.Held(), 0u);
}

TEST_F(ReceiveFilterBytes, BeyondTheWholeBoundTheSenderHoldingMostGivesWay) {
  CVideoFilter filter(Packets(100), Packets(15));
  Start(filter);
  Push(filter, 1, 0, 20);
  Push(filter, 2, 0, 3);
  Push(filter, 3, 0, 2);
  EXPECT_EQ(filter.Held(), Packets(15));
  EXPECT_EQ(filter.Dropped(), 10u);
  EXPECT_EQ(FirstRelease(), (Handed{{1, Numbered(10)}, {2, Numbered(0)}, {3, Numbered(0)}}));
  filter.Stop();
}

}  // namespace

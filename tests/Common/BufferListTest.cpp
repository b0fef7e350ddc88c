#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Common/BufferList.h"

namespace {

uint32_t HeaderSize(const char* data) {
  uint32_t size;
  memcpy(&size, data - 8, sizeof size);
  return size;
}

TEST(LocksBufferList, LengthsMapToSizeClasses) {
  CPub_BufferList list(true, 8192);
  struct Case {
    int length;
    uint32_t size;
  } cases[] = {{1, 260}, {260, 260}, {261, 520}, {1040, 1040}, {2080, 2080}, {2081, 8192}, {3000, 8192}, {8192, 8192},
               {9000, 9000}};
  for (const Case& c : cases) {
    char* data = list.Alloc(c.length);
    EXPECT_EQ(HeaderSize(data), c.size) << c.length;
    memset(data, 0x5A, c.length);  // the whole length is usable
    list.Free(data);
  }
  // The large buffer came back to its class; the outsized one was deleted.
  EXPECT_EQ(list.PooledCount(3000), 1);
  EXPECT_EQ(list.PooledCount(9000), 0);
}

TEST(LocksBufferList, FreedBuffersAreReusedFirstInFirstOut) {
  CPub_BufferList list(true);
  char* a = list.Alloc(100);
  char* b = list.Alloc(200);
  list.Free(a);
  list.Free(b);
  EXPECT_EQ(list.Alloc(1), a);
  EXPECT_EQ(list.Alloc(260), b);
  EXPECT_EQ(list.PooledCount(10), 0);
  list.Free(a);
  list.Free(b);
}

TEST(LocksBufferList, EachClassKeepsUpToItsLimitPlusOne) {
  CPub_BufferList list(true, 4096);
  struct Case {
    int length;
    int keep;
  } cases[] = {{260, 28}, {520, 26}, {780, 24}, {1040, 22}, {1300, 20}, {1560, 18}, {1820, 16}, {2080, 14}, {4096, 30}};
  for (const Case& c : cases) {
    std::vector<char*> out;
    for (int i = 0; i < c.keep + 5; ++i) out.push_back(list.Alloc(c.length));
    for (char* data : out) list.Free(data);
    EXPECT_EQ(list.PooledCount(c.length), c.keep + 1) << c.length;
  }
}

TEST(LocksBufferList, UnlockableListNeverPools) {
  CPub_BufferList list(false, 8192);
  for (int length : {1, 2080, 3000}) {
    char* data = list.Alloc(length);
    EXPECT_GE(HeaderSize(data), static_cast<uint32_t>(length));
    list.Free(data);
    EXPECT_EQ(list.PooledCount(length), 0);
  }
}

// Leaves the process too little address space for a gigabyte buffer.
void AllocateBeyondTheLimit() {
  rlimit limit;
  limit.rlim_cur = limit.rlim_max = 64u << 20;
  setrlimit(RLIMIT_AS, &limit);
  CPub_BufferList list(true);
  list.Alloc(1 << 30);
}

TEST(LocksBufferListDeathTest, FailedAllocationEndsTheProcessWithAnError) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer's own memory does not fit in the address space this test leaves";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(AllocateBeyondTheLimit(), ::testing::ExitedWithCode(8), "");
}

}  // namespace

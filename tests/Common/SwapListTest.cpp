#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "Common/SwapList.h"

namespace {

void* Item(uintptr_t n) { return reinterpret_cast<void*>(n); }

TEST(LocksSwapList, ItemsComeOutInPushOrderAcrossTheSwap) {
  CSwapList list;
  EXPECT_EQ(list.Pop(), nullptr);
  list.Push(Item(1));
  list.Push(Item(2));
  list.Push(Item(3));
  EXPECT_EQ(list.Pop(), Item(1));  // 2 and 3 became the output list
  list.Push(Item(4));
  EXPECT_EQ(list.Pop(), Item(2));
  EXPECT_EQ(list.Pop(), Item(3));
  EXPECT_EQ(list.Pop(), Item(4));
  EXPECT_EQ(list.Pop(), nullptr);
}

TEST(LocksSwapList, ManyProducersOneConsumer) {
  CSwapList list;
  const uintptr_t kProducers = 4, kItems = 20000;
  std::vector<std::thread> producers;
  for (uintptr_t p = 0; p < kProducers; ++p) {
    producers.emplace_back([&list, p, kItems] {
      for (uintptr_t i = 1; i <= kItems; ++i) list.Push(Item(p << 32 | i));
    });
  }
  std::vector<uintptr_t> last(kProducers, 0);
  uintptr_t received = 0;
  bool ordered = true;
  while (received < kProducers * kItems) {
    void* item = list.Pop();
    if (!item) {
      std::this_thread::yield();
      continue;
    }
    const uintptr_t value = reinterpret_cast<uintptr_t>(item);
    const uintptr_t producer = value >> 32, index = value & 0xFFFFFFFF;
    if (index != last[producer] + 1) ordered = false;
    last[producer] = index;
    ++received;
  }
  for (std::thread& t : producers) t.join();
  EXPECT_TRUE(ordered);
  EXPECT_EQ(list.Pop(), nullptr);
}

}  // namespace

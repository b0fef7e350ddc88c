#include <gtest/gtest.h>

#include <thread>

#include "Platform/kernel/Kernel.h"

namespace {

TEST(KernelCom, EachThreadPairsItsOwnInitialisations) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  HRESULT other = E_FAIL;
  std::thread([&] {
    other = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CoUninitialize();
  }).join();
  EXPECT_EQ(other, S_OK);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);  // fully torn down before
  CoUninitialize();
}

}  // namespace

// Test main of every test program: the program runs with HOME, the XDG folders and TMPDIR in a
// fresh folder of its own, removed at the end, so no test sees the developer's files or another
// test program's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>

#include "support/TestSupport.h"

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  TestEnv::PrepareEnvironment();
  testing::InitGoogleMock(&argc, argv);
  int rc = RUN_ALL_TESTS();
  TestEnv::CleanupEnvironment();
  return rc;
}

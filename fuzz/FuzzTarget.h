// What every fuzz target shares. A target is one function over the bytes of an input; under the
// fuzzing engine it is the engine's entry point, in the ordinary build the replay test calls it by
// name for every kept input. A broken promise of the code under test aborts, which both the engine
// and the replay test report as a failure with the message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef TESSEL_FUZZ_ENGINE
#define TESSEL_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define TESSEL_FUZZ_TARGET(name) int FuzzTarget_##name(const uint8_t* data, size_t size)
#endif

// The seed inputs of a target, written by the project's own encoders (the corpus generator).
#define TESSEL_FUZZ_SEEDS(name) std::vector<std::string> FuzzSeeds_##name()

#define FUZZ_CHECK(condition)                                                                   \
  do {                                                                                          \
    if (!(condition)) {                                                                         \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                             \
    }                                                                                           \
  } while (0)

namespace Fuzz {

inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace Fuzz

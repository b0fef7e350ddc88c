// Where a received file goes when the chosen path is taken: "stem(k).ext" beside it, always built
// from the chosen name (the extension as it was; a name without one as "name(k)"), and after those
// a name no earlier transfer can have used.
#pragma once

#include <string>

namespace P2P {

constexpr int kNumberedAttempts = 10;

// k = 0: the path itself.
std::wstring NumberedDestination(const std::wstring& path, int k);
std::wstring LastResortDestination(const std::wstring& path);

}  // namespace P2P

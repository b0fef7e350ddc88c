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
// Moves the finished temporary file to the chosen path, or beside it when that is taken (a copy
// where the two lie on different file systems), never over an existing file; the path it ended
// up at, empty when it could be placed nowhere (the temporary file is then removed).
std::wstring PlaceReceivedFile(const std::wstring& temporary, const std::wstring& chosen);

}  // namespace P2P

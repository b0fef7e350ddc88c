// What the cross-process tests and their peer program agree on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/user/Messages.h"

namespace UserPeer {

constexpr wchar_t kTestClass[] = L"UserTestPeer";  // the test's own window
constexpr wchar_t kPeerClass[] = L"WQ-PD Classroom";
constexpr wchar_t kPeerTitle[] = L"__Peer__";

constexpr unsigned kPing = WM_USER + 1;        // posted to the peer: it posts kPong back with the same parameters
constexpr unsigned kPong = WM_USER + 2;
constexpr unsigned kCloseWindow = WM_USER + 3;  // the peer destroys its window but keeps running
constexpr unsigned kAdd = WM_USER + 4;          // sent: the result is wParam + lParam
constexpr uintptr_t kEcho = 7;                  // WM_COPYDATA dwData: the peer sends the data back first

// FNV-1a of the bytes: the peer's answer to WM_COPYDATA from the same user's test process.
inline uint32_t Fingerprint(const void* data, size_t size) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const uint8_t*>(data)[i]) * 16777619u;
  return hash;
}

}  // namespace UserPeer

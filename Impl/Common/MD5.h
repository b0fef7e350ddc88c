// MD5 digests (RFC 1321) as lower-case hexadecimal text. Wide texts are hashed as their UTF-8
// bytes; file paths name files read in binary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct MD5Context {
  uint32_t state[4];
  uint32_t count[2];  // bits processed, low half first
  unsigned char buffer[64];
  unsigned char digest[16];

  MD5Context() { Init(); }
  void Init();
  void Update(const void* bytes, size_t length);
  // Stores the digest and clears state, count and buffer.
  void Final();
};

std::wstring MD5HexString(const std::wstring& text);
std::wstring MD5HexOfBytes(const void* bytes, size_t length);
// Empty when the file cannot be opened.
std::wstring MD5FileHexString(const wchar_t* path);
std::string MD5FileHex(const char* path);
std::string MD5HexOfString(const char* text);
std::string MD5DigestToHex(const unsigned char digest[16]);

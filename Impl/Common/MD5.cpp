#include "Common/MD5.h"

#include <cstdio>
#include <cstring>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"

namespace {

const uint32_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                              5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                              4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                              6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

const uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

uint32_t Rotate(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

void Transform(uint32_t state[4], const unsigned char block[64]) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i)
    m[i] = block[i * 4] | block[i * 4 + 1] << 8 | block[i * 4 + 2] << 16 | static_cast<uint32_t>(block[i * 4 + 3]) << 24;
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d), g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d, g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d), g = (7 * i) % 16;
    }
    const uint32_t next = d;
    d = c;
    c = b;
    b = b + Rotate(a + f + kSines[i] + m[g], kShifts[i]);
    a = next;
  }
  state[0] += a, state[1] += b, state[2] += c, state[3] += d;
}

std::string DigestOfFile(FILE* file) {
  MD5Context context;
  unsigned char block[1024];
  size_t n;
  while ((n = fread(block, 1, sizeof block, file)) > 0) context.Update(block, n);
  fclose(file);
  context.Final();
  return MD5DigestToHex(context.digest);
}

}  // namespace

void MD5Context::Init() {
  state[0] = 0x67452301, state[1] = 0xefcdab89, state[2] = 0x98badcfe, state[3] = 0x10325476;
  count[0] = count[1] = 0;
  memset(buffer, 0, sizeof buffer);
  memset(digest, 0, sizeof digest);
}

void MD5Context::Update(const void* bytes, size_t length) {
  const unsigned char* input = static_cast<const unsigned char*>(bytes);
  size_t used = (count[0] >> 3) & 63;
  const uint64_t bits = (static_cast<uint64_t>(count[1]) << 32 | count[0]) + static_cast<uint64_t>(length) * 8;
  count[0] = static_cast<uint32_t>(bits), count[1] = static_cast<uint32_t>(bits >> 32);
  while (length > 0) {
    const size_t take = length < 64 - used ? length : 64 - used;
    memcpy(buffer + used, input, take);
    used += take, input += take, length -= take;
    if (used < 64) break;
    Transform(state, buffer);
    used = 0;
  }
}

void MD5Context::Final() {
  unsigned char length[8];
  for (int i = 0; i < 4; ++i) {
    length[i] = static_cast<unsigned char>(count[0] >> (8 * i));
    length[4 + i] = static_cast<unsigned char>(count[1] >> (8 * i));
  }
  const size_t used = (count[0] >> 3) & 63;
  static const unsigned char kPadding[64] = {0x80};
  Update(kPadding, used < 56 ? 56 - used : 120 - used);
  Update(length, 8);
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(state[i / 4] >> (8 * (i % 4)));
  memset(state, 0, sizeof state);
  memset(count, 0, sizeof count);
  memset(buffer, 0, sizeof buffer);
}

std::string MD5DigestToHex(const unsigned char digest[16]) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (int i = 0; i < 16; ++i) hex += {kDigits[digest[i] >> 4], kDigits[digest[i] & 15]};
  return hex;
}

std::wstring MD5HexOfBytes(const void* bytes, size_t length) {
  MD5Context context;
  context.Update(bytes, length);
  context.Final();
  return Platform::Utf8ToWide(MD5DigestToHex(context.digest));
}

std::wstring MD5HexString(const std::wstring& text) {
  const std::string utf8 = Platform::WideToUtf8(text);
  return MD5HexOfBytes(utf8.data(), utf8.size());
}

std::string MD5HexOfString(const char* text) {
  MD5Context context;
  if (text) context.Update(text, strlen(text));
  context.Final();
  return MD5DigestToHex(context.digest);
}

std::string MD5FileHex(const char* path) {
  FILE* file = path ? _wfopen(Platform::Utf8ToWide(path).c_str(), L"rb") : nullptr;
  return file ? DigestOfFile(file) : std::string();
}

std::wstring MD5FileHexString(const wchar_t* path) {
  FILE* file = path ? _wfopen(path, L"rb") : nullptr;
  return file ? Platform::Utf8ToWide(DigestOfFile(file)) : std::wstring();
}

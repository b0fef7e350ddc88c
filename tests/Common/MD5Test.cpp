#include <gtest/gtest.h>

#include <string>

#include "Common/MD5.h"
#include "Common/Utf8.h"
#include "Platform/kernel/CodePages.h"
#include "support/TestSupport.h"

namespace {

TEST(EncodingsMD5, Rfc1321Vectors) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MD5HexOfString(c.text), c.digest) << c.text;
    EXPECT_EQ(MD5HexString(Platform::Utf8ToWide(c.text)), Platform::Utf8ToWide(c.digest)) << c.text;
  }
}

TEST(EncodingsMD5, TextsAreHashedAsUtf8AndStreamsInPieces) {
  // "é" is C3 A9 in UTF-8; its digest is not that of the UTF-16 unit E9 00.
  EXPECT_EQ(MD5HexString(L"\u00e9"), MD5HexOfBytes("\xC3\xA9", 2));
  EXPECT_NE(MD5HexString(L"\u00e9"), MD5HexOfBytes("\xE9\x00", 2));

  std::string data;
  for (int i = 0; i < 5000; ++i) data += static_cast<char>(i * 7);
  MD5Context context;
  for (size_t at = 0; at < data.size(); at += 61) context.Update(data.data() + at, std::min<size_t>(61, data.size() - at));
  context.Final();
  EXPECT_EQ(Platform::Utf8ToWide(MD5DigestToHex(context.digest)), MD5HexOfBytes(data.data(), data.size()));

  const std::string path = TestEnv::Root() + "/md5/data.bin";
  TestEnv::WriteFile(path, data);
  EXPECT_EQ(MD5FileHexString(Platform::Utf8ToWide(path).c_str()), MD5HexOfBytes(data.data(), data.size()));
  EXPECT_EQ(Platform::Utf8ToWide(MD5FileHex(path.c_str())), MD5HexOfBytes(data.data(), data.size()));
  EXPECT_EQ(MD5FileHexString(L"/no/such/file"), L"");
  EXPECT_EQ(MD5FileHex("/no/such/file"), "");
}

TEST(EncodingsUtf8, DecodeSingleSequences) {
  struct Case {
    std::string bytes;
    uint32_t codePoint;
    size_t advance;
  } cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 233, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xC0\x80", 0, 2},  // overlong forms are accepted
      {"\x80", '?', 1},
      {"\xFF", '?', 1},
      {"\xE2\x82", 0x2 << 12 | 0x2 << 6, 2},  // cut short at the end: the missing byte is 0
  };
  for (const Case& c : cases) {
    size_t position = 0;
    EXPECT_EQ(Utf8DecodeChar(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), position),
              c.codePoint);
    EXPECT_EQ(position, c.advance);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Common/Base64.h"
#include "Platform/kernel/CodePages.h"
#include "support/TestSupport.h"

namespace {

TEST(EncodingsBase64, Rfc4648VectorsAndPadding) {
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    std::string out = "junk";
    EXPECT_EQ(Base64EncodeString(c.bytes, out), strlen(c.bytes));
    EXPECT_EQ(out, c.text);
    Base64Decode(c.text, out);
    EXPECT_EQ(out, c.bytes);
  }
  EXPECT_EQ(Base64EncodeText(L"abc"), L"YWJj");
  EXPECT_EQ(Base64EncodeText(L"ab"), L"YWI=");
  EXPECT_EQ(Base64EncodeText(L"a"), L"YQ==");
}

TEST(EncodingsBase64, TextsRoundTripThroughUtf8) {
  for (const wchar_t* text : {L"password", L"Grüße, 世界 \U0001F600", L""}) {
    EXPECT_EQ(Base64DecodeText(Base64EncodeText(text)), text);
  }
  EXPECT_EQ(Base64EncodeText(L"\u00e9"), L"w6k=");
}

TEST(EncodingsBase64, DecodingIsLenient) {
  std::string out;
  Base64Decode("Zm9v\r\nYmFy", out);
  EXPECT_EQ(out, "foobar");
  Base64Decode("Z*9v", out);  // '*' counts as zero
  EXPECT_EQ(out, std::string("\x64\x0f\x6f", 3));

  EXPECT_EQ(Base64DecodedSize("Zm9vYm"), 0u);
  EXPECT_EQ(Base64DecodedSize("Zg=="), 1u);
  EXPECT_EQ(Base64DecodedSize("Zm8="), 2u);
  EXPECT_EQ(Base64DecodedSize("Zm9v"), 3u);
  EXPECT_EQ(Base64DecodedSize(""), 0u);

  size_t count = 0;
  Base64DecodeToBuffer("Zm9vYmFy", nullptr, 0, count);
  EXPECT_EQ(count, 6u);
  char small[4] = {0};
  Base64DecodeToBuffer("Zm9v\nYmFy", small, 4, count);  // never beyond the buffer
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(std::string(small, 4), "foob");

  std::vector<BYTE> bytes;
  EXPECT_TRUE(Base64DecodeBytes(L"AAEC", bytes));
  EXPECT_EQ(bytes, (std::vector<BYTE>{0, 1, 2}));
  EXPECT_FALSE(Base64DecodeBytes(L"AAE", bytes));
  EXPECT_FALSE(Base64DecodeBytes(L"", bytes));
  EXPECT_EQ(Base64EncodeBytes("\xFF\x00", 2), L"/wA=");
}

TEST(EncodingsBase64, FilesInLinesOf76) {
  const std::string path = TestEnv::Root() + "/b64/114.bin";
  TestEnv::WriteFile(path, std::string(114, '\x5A'));
  for (bool lineBreaks : {true, false}) {
    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string out;
    Base64EncodeFile(file, out, lineBreaks);
    fclose(file);
    std::string plain;
    Base64Encode(std::string(114, '\x5A').data(), 114, plain);
    ASSERT_EQ(plain.size(), 152u);
    EXPECT_EQ(out, lineBreaks ? plain.substr(0, 76) + "\n" + plain.substr(76) : plain);
  }
}

}  // namespace

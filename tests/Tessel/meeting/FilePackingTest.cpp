#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Common/Compress.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/meeting/FilePacking.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

std::string Le32(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

std::string Compressed(const std::string& contents) {
  std::vector<BYTE> block;
  const int length = CompressBuffer(contents.data(), static_cast<int>(contents.size()), block);
  return std::string(block.begin(), block.begin() + length);
}

// A pack file as a peer may send it: any stored name, flag and payload.
std::string Pack(const std::string& name, char flag, const std::string& payload) {
  return Le32(static_cast<uint32_t>(name.size())) + name + flag + payload;
}

std::string Binary(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) % 256);
  return bytes;
}

class FilePacking : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return TestEnv::Root() + "/" + name; }
};

TEST_F(FilePacking, PackAndUnpackRoundTripByteExact) {
  const std::string contents = Binary(200000);
  TestEnv::WriteFile(Path("send/a.txt"), contents);
  std::wstring target;
  ASSERT_EQ(PackFileForSend(W(Path("send/a.txt")), target), 0);
  EXPECT_EQ(target, W(Path("send/a.txt.zip")));
  const std::string pack = TestEnv::ReadFile(Path("send/a.txt.zip"));
  EXPECT_EQ(pack.substr(0, 10), Le32(5) + "a.txt" + '\1');
  EXPECT_LT(pack.size(), contents.size());

  // On the receiving side the pack lies elsewhere and the file comes out beside it.
  TestEnv::WriteFile(Path("recv/0001.zip"), pack);
  std::wstring out;
  ASSERT_EQ(UnpackReceivedFile(W(Path("recv/0001.zip")), out), 0);
  EXPECT_EQ(out, W(Path("recv/a.txt")));
  EXPECT_EQ(TestEnv::ReadFile(Path("recv/a.txt")), contents);

  // A given output path is used as it is.
  out = W(Path("recv/chosen.bin"));
  ASSERT_EQ(UnpackReceivedFile(W(Path("recv/0001.zip")), out), 0);
  EXPECT_EQ(out, W(Path("recv/chosen.bin")));
  EXPECT_EQ(TestEnv::ReadFile(Path("recv/chosen.bin")), contents);
}

TEST_F(FilePacking, TargetNamesAndNonAsciiNames) {
  TestEnv::WriteFile(Path("send/讲义 01.doc"), "slides");
  std::wstring target = W(Path("out/b.zip"));
  TestEnv::WriteFile(Path("out/keep"), "");
  ASSERT_EQ(PackFileForSend(W(Path("send/讲义 01.doc")), target), 0);
  EXPECT_EQ(target, W(Path("out/b.zip")));
  std::wstring out;
  ASSERT_EQ(UnpackReceivedFile(target, out), 0);
  EXPECT_EQ(out, W(Path("out/讲义 01.doc")));
  EXPECT_EQ(TestEnv::ReadFile(Path("out/讲义 01.doc")), "slides");
}

TEST_F(FilePacking, MissingOrEmptySourcesAreNotPacked) {
  TestEnv::WriteFile(Path("empty.txt"), "");
  for (const std::string& source : {std::string(), Path("empty.txt"), Path("missing.txt")}) {
    std::wstring target = W(Path("never.zip"));
    EXPECT_EQ(PackFileForSend(W(source), target), -1) << source;
  }
  EXPECT_FALSE(TestEnv::FileExists(Path("never.zip")));
}

TEST_F(FilePacking, StoredFoldersAreDroppedAndUncompressedContentKept) {
  TestEnv::WriteFile(Path("recv/1.zip"), Pack("sub/dir\\inner.txt", 1, Compressed("inner")));
  std::wstring out;
  ASSERT_EQ(UnpackReceivedFile(W(Path("recv/1.zip")), out), 0);
  EXPECT_EQ(out, W(Path("recv/inner.txt")));
  EXPECT_EQ(TestEnv::ReadFile(Path("recv/inner.txt")), "inner");

  TestEnv::WriteFile(Path("recv/2.zip"), Pack("raw.txt", 0, "plain bytes"));
  out.clear();
  ASSERT_EQ(UnpackReceivedFile(W(Path("recv/2.zip")), out), 0);
  EXPECT_EQ(TestEnv::ReadFile(Path("recv/raw.txt")), "plain bytes");
}

TEST_F(FilePacking, MalformedAndEscapingPacksAreRefused) {
  struct Case {
    const char* what;
    std::string pack;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"five bytes", Le32(1) + "a"},
      {"name longer than the file", Le32(40) + "short" + '\1' + Compressed("x")},
      {"name beyond the limit", Le32(300) + std::string(300, 'n') + '\1' + Compressed("x")},
      {"climbing name", Pack("../evil.txt", 1, Compressed("evil"))},
      {"climbing in the middle", Pack("sub/../../evil.txt", 1, Compressed("evil"))},
      {"absolute name", Pack("/tmp/evil.txt", 1, Compressed("evil"))},
      {"drive name", Pack("C:\\evil.txt", 1, Compressed("evil"))},
      {"dot-dot alone", Pack("..", 1, Compressed("evil"))},
      // The name used ends at its first NUL.
      {"dot-dot before a NUL", Pack(std::string("..\0x", 4), 1, Compressed("evil"))},
      {"climbing before a NUL", Pack(std::string("sub/../../evil.txt\0ok", 21), 1, Compressed("evil"))},
      {"NUL first", Pack(std::string("\0x.txt", 6), 1, Compressed("evil"))},
      {"content that does not inflate", Pack("bad.txt", 1, Le32(100) + "not a zlib stream")},
      {"nothing after the flag", Pack("nothing.txt", 0, "")},
  };
  for (const Case& c : cases) {
    TestEnv::WriteFile(Path("recv/in/p.zip"), c.pack);
    std::wstring out;
    EXPECT_EQ(UnpackReceivedFile(W(Path("recv/in/p.zip")), out), -1) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
  }
  EXPECT_FALSE(TestEnv::FileExists(Path("recv/evil.txt")));
  EXPECT_FALSE(TestEnv::FileExists(Path("recv/in/bad.txt")));
  EXPECT_FALSE(TestEnv::FileExists(Path("recv/in/evil.txt")));
}

// What a peer's pack may make of this computer's files: never a file in place of one that is
// there, never a name with control characters, never more than the bound.
class UnpackLimits : public FilePacking {
 protected:
  std::string Unpacked(const std::string& pack, std::wstring out = std::wstring()) {
    TestEnv::WriteFile(Path("limits/p.zip"), pack);
    return UnpackReceivedFile(W(Path("limits/p.zip")), out) == 0 ? Platform::WideToUtf8(out) : std::string();
  }
};

TEST_F(UnpackLimits, AFileThatIsThereIsNeverReplaced) {
  TestEnv::WriteFile(Path("limits/report.txt"), "the user's own");
  TestEnv::WriteFile(Path("limits/given.txt"), "given before");
  EXPECT_EQ(Unpacked(Pack("report.txt", 1, Compressed("first"))), Path("limits/report (2).txt"));
  EXPECT_EQ(Unpacked(Pack("report.txt", 0, "second")), Path("limits/report (3).txt"));
  EXPECT_EQ(Unpacked(Pack("x.txt", 1, Compressed("third")), W(Path("limits/given.txt"))), Path("limits/given (2).txt"));
  EXPECT_EQ(TestEnv::ReadFile(Path("limits/report.txt")), "the user's own");
  EXPECT_EQ(TestEnv::ReadFile(Path("limits/given.txt")), "given before");
  EXPECT_EQ(TestEnv::ReadFile(Path("limits/report (2).txt")), "first");
  EXPECT_EQ(TestEnv::ReadFile(Path("limits/report (3).txt")), "second");
  EXPECT_EQ(TestEnv::ReadFile(Path("limits/given (2).txt")), "third");
}

TEST_F(UnpackLimits, NamesWithControlCharactersAndOversizedContentAreRefused) {
  const std::string zeros(kMostUncompressedBytes + 1, '\0');
  std::string claims4GiB = Le32(0xFFFFFFFFu) + Binary(1020);
  const struct {
    const char* what;
    std::string pack;
  } cases[] = {
      {"a line break", Pack("two\nlines.txt", 1, Compressed("x"))},
      {"a tab", Pack("tab\t.txt", 1, Compressed("x"))},
      {"an escape", Pack("\x1b[31mred.txt", 1, Compressed("x"))},
      {"a delete", Pack("del\x7f.txt", 1, Compressed("x"))},
      {"1 KiB claiming 4 GiB", Pack("big.bin", 1, claims4GiB)},
      {"one byte beyond the bound", Pack("zeros.bin", 1, Compressed(zeros))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Unpacked(c.pack), "") << c.what;
  }
  std::vector<std::string> left;
  for (const char* name : {"big.bin", "zeros.bin", "tab\t.txt", "two\nlines.txt"}) {
    if (TestEnv::FileExists(Path(std::string("limits/") + name))) left.push_back(name);
  }
  EXPECT_TRUE(left.empty());
}

}  // namespace

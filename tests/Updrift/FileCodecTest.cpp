// The updater's file codec: zlib files in and out, with progress and the bound on what a stream
// may unpack to.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Updrift/FileCodec.h"
#include "servers/update/UpdateServer.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

// Bytes no compressor shrinks much, so the stream spans several of the codec's chunks.
std::string Noise(size_t length) {
  std::string bytes(length, '\0');
  unsigned state = 12345;
  for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
  return bytes;
}

class UpdateCodec : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return TestEnv::Root() + "/codec/" + name; }
  Updrift::CFileCodec Codec(DWORD maxBytes = 0) {
    return Updrift::CFileCodec([this](DWORD total, DWORD done) { reports.emplace_back(total, done); }, maxBytes);
  }
  std::vector<std::pair<DWORD, DWORD>> reports;
};

TEST_F(UpdateCodec, AnEmptyOrMissingSourceMakesNothing) {
  TestEnv::WriteFile(Path("empty"), "");
  EXPECT_EQ(Codec().InflateFile(W(Path("empty")).c_str(), W(Path("out")).c_str()), -1);
  EXPECT_EQ(Codec().InflateFile(W(Path("missing")).c_str(), W(Path("out")).c_str()), -1);
  EXPECT_FALSE(TestEnv::FileExists(Path("out")));
  EXPECT_EQ(Codec().DeflateFile(W(Path("missing")).c_str(), W(Path("out")).c_str(), 6), -1);
  EXPECT_FALSE(Codec().GzipFile(W(Path("missing")).c_str(), W(Path("out")).c_str()));
}

// Both directions and both formats give the bytes back; the last report is the whole source.
TEST_F(UpdateCodec, RoundTripsEndWithTheWholeSourceReported) {
  for (size_t length : {size_t(1), size_t(8192), size_t(50000)}) {
    const std::string bytes = Noise(length);
    TestEnv::WriteFile(Path("plain"), bytes);
    reports.clear();
    ASSERT_EQ(Codec().DeflateFile(W(Path("plain")).c_str(), W(Path("packed")).c_str(), 9), 0) << length;
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(DWORD(length), DWORD(length)));
    const DWORD packed = static_cast<DWORD>(TestEnv::ReadFile(Path("packed")).size());
    reports.clear();
    ASSERT_EQ(Codec().InflateFile(W(Path("packed")).c_str(), W(Path("back")).c_str()), 0) << length;
    EXPECT_EQ(TestEnv::ReadFile(Path("back")), bytes) << length;
    EXPECT_EQ(reports.back(), std::make_pair(packed, packed));

    ASSERT_TRUE(Codec().GzipFile(W(Path("plain")).c_str(), W(Path("plain.gz")).c_str()));
    reports.clear();
    ASSERT_TRUE(Codec().GunzipFile(W(Path("plain.gz")).c_str(), W(Path("again")).c_str()));
    EXPECT_EQ(TestEnv::ReadFile(Path("again")), bytes) << length;
    EXPECT_EQ(reports.back().second, DWORD(length));
  }
}

// What could be unpacked stays; the codec says the stream was not whole.
TEST_F(UpdateCodec, ATruncatedStreamFailsAfterItsPrefix) {
  const std::string bytes = Noise(40000);
  std::string stream = TestServers::ZlibStream(bytes);
  stream.resize(stream.size() / 2);
  TestEnv::WriteFile(Path("cut.z"), stream);
  EXPECT_EQ(Codec().InflateFile(W(Path("cut.z")).c_str(), W(Path("cut")).c_str()), -3);
  const std::string prefix = TestEnv::ReadFile(Path("cut"));
  EXPECT_GT(prefix.size(), 0u);
  EXPECT_EQ(prefix, bytes.substr(0, prefix.size()));
}

TEST_F(UpdateCodec, StreamsOfOtherFormatsAreDataErrors) {
  TestEnv::WriteFile(Path("plain"), Noise(3000));
  ASSERT_TRUE(Codec().GzipFile(W(Path("plain")).c_str(), W(Path("plain.gz")).c_str()));
  EXPECT_EQ(Codec().InflateFile(W(Path("plain.gz")).c_str(), W(Path("out")).c_str()), -3);
  const std::string raw = TestServers::ZlibStream(Noise(3000));
  TestEnv::WriteFile(Path("raw"), raw.substr(2, raw.size() - 6));  // the deflate data without zlib's frame
  EXPECT_EQ(Codec().InflateFile(W(Path("raw")).c_str(), W(Path("out")).c_str()), -3);
}

// A small stream may stand for any size: unpacking stops at the bound.
TEST_F(UpdateCodec, AStreamPastTheBoundIsStopped) {
  TestEnv::WriteFile(Path("zeros.z"), TestServers::ZlibStream(std::string(4u << 20, '\0')));
  EXPECT_EQ(Codec(1u << 20).InflateFile(W(Path("zeros.z")).c_str(), W(Path("zeros")).c_str()), -3);
  EXPECT_LE(TestEnv::ReadFile(Path("zeros")).size(), size_t(1u << 20));
  EXPECT_EQ(Codec(8u << 20).InflateFile(W(Path("zeros.z")).c_str(), W(Path("zeros")).c_str()), 0);
  EXPECT_EQ(TestEnv::ReadFile(Path("zeros")).size(), size_t(4u << 20));
}

}  // namespace

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Tessel/core/Tools.h"
#include "support/TestSupport.h"

namespace {

std::wstring Wide(const std::string& path) { return Platform::Utf8ToWide(path); }

void Put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
}

struct ZipEntry {
  std::string name;
  std::string data;  // as it stands in the archive
  uint16_t method = 0;
  uint32_t size = 0;  // as the headers state it
  uint32_t crc = 0;
};

// A zip archive of the entries as they are given, so names, methods and sizes can be anything.
std::string Zip(const std::vector<ZipEntry>& entries) {
  std::string out, directory;
  for (const ZipEntry& f : entries) {
    const uint32_t offset = static_cast<uint32_t>(out.size());
    const auto header = [&](std::string& h, bool central) {
      Put(h, central ? 0x02014b50 : 0x04034b50, 4);
      if (central) Put(h, 20, 2);
      Put(h, 20, 2), Put(h, 0, 2), Put(h, f.method, 2), Put(h, 0, 2), Put(h, 0x21, 2);
      Put(h, f.crc, 4), Put(h, static_cast<uint32_t>(f.data.size()), 4), Put(h, f.size, 4);
      Put(h, static_cast<uint32_t>(f.name.size()), 2), Put(h, 0, 2);
      if (central) Put(h, 0, 2), Put(h, 0, 2), Put(h, 0, 2), Put(h, 0, 4), Put(h, offset, 4);
      h += f.name;
    };
    header(out, false);
    out += f.data;
    header(directory, true);
  }
  const uint32_t start = static_cast<uint32_t>(out.size());
  out += directory;
  Put(out, 0x06054b50, 4), Put(out, 0, 2), Put(out, 0, 2);
  Put(out, static_cast<uint32_t>(entries.size()), 2), Put(out, static_cast<uint32_t>(entries.size()), 2);
  Put(out, static_cast<uint32_t>(directory.size()), 4), Put(out, start, 4), Put(out, 0, 2);
  return out;
}

uint32_t Crc(const std::string& data) {
  return crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
}

// Stored entries, as other packers write them.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<ZipEntry> entries;
  for (const auto& f : files) entries.push_back({f.first, f.second, 0, static_cast<uint32_t>(f.second.size()), Crc(f.second)});
  return Zip(entries);
}

// The raw deflate stream of the bytes (method 8).
std::string Deflated(const std::string& plain) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, static_cast<uLong>(plain.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  z.avail_in = static_cast<uInt>(plain.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(FrameworkToolsZip, AFolderComesBackWholeFromItsArchive) {
  const std::string source = TestEnv::Root() + "/context/";
  std::string big;
  for (int i = 0; i < 200000; ++i) big += static_cast<char>('a' + i * 7 % 26);
  TestEnv::WriteFile(source + "notes.txt", "first lesson");
  TestEnv::WriteFile(source + "pages/page 1.bbf", big);
  TestEnv::WriteFile(source + "pages/empty.dat", "");
  const std::string archive = TestEnv::Root() + "/context.zip";
  ASSERT_TRUE(CTools::ZipFolder(Wide(source).c_str(), Wide(archive).c_str()));

  const std::string target = TestEnv::Root() + "/unpacked";
  ASSERT_TRUE(CTools::UnzipFile(Wide(archive).c_str(), Wide(target).c_str()));
  EXPECT_EQ(TestEnv::ReadFile(target + "/notes.txt"), "first lesson");
  EXPECT_EQ(TestEnv::ReadFile(target + "/pages/page 1.bbf"), big);
  EXPECT_TRUE(TestEnv::FileExists(target + "/pages/empty.dat"));
}

TEST(FrameworkToolsZip, EntriesThatWouldLeaveTheFolderAreRefused) {
  const std::string archive = TestEnv::Root() + "/hostile.zip";
  TestEnv::WriteFile(archive, StoredZip({{"ok/a.txt", "kept"},
                                         {"../escaped.txt", "x"},
                                         {"ok/../../escaped2.txt", "x"},
                                         {"..\\escaped3.txt", "x"},
                                         {"/tmp/absolute.txt", "x"},
                                         {"C:/drive.txt", "x"},
                                         {"ok/dir/", ""},
                                         {"b.txt", "also kept"}}));
  const std::string target = TestEnv::Root() + "/jail/inside";
  EXPECT_FALSE(CTools::UnzipFile(Wide(archive).c_str(), Wide(target).c_str()));
  EXPECT_EQ(TestEnv::ReadFile(target + "/ok/a.txt"), "kept");
  EXPECT_EQ(TestEnv::ReadFile(target + "/b.txt"), "also kept");
  EXPECT_TRUE(TestEnv::FileExists(target + "/ok/dir"));
  for (const char* outside : {"/jail/escaped.txt", "/jail/escaped2.txt", "/jail/escaped3.txt", "/escaped.txt"})
    EXPECT_FALSE(TestEnv::FileExists(TestEnv::Root() + outside)) << outside;
  EXPECT_FALSE(TestEnv::FileExists(target + "/C:/drive.txt"));
}

TEST(FrameworkToolsZip, DamagedArchivesFail) {
  const std::string target = TestEnv::Root() + "/damaged";
  EXPECT_FALSE(CTools::UnzipFile(Wide(TestEnv::Root() + "/missing.zip").c_str(), Wide(target).c_str()));
  const std::string notZip = TestEnv::Root() + "/not.zip";
  TestEnv::WriteFile(notZip, "plain text, long enough to hold an end record");
  EXPECT_FALSE(CTools::UnzipFile(Wide(notZip).c_str(), Wide(target).c_str()));

  // A wrong checksum: the file is not left half right.
  std::string zip = StoredZip({{"data.txt", "payload"}});
  zip[30 + 8] = 'P';
  const std::string corrupt = TestEnv::Root() + "/corrupt.zip";
  TestEnv::WriteFile(corrupt, zip);
  EXPECT_FALSE(CTools::UnzipFile(Wide(corrupt).c_str(), Wide(target).c_str()));
  EXPECT_FALSE(TestEnv::FileExists(target + "/data.txt"));
}

TEST(FrameworkToolsZip, ArchivesBeyondTheBoundsAreNotExtracted) {
  const std::string plain(1 << 20, '\0');
  const std::string bomb = Deflated(plain);
  std::vector<ZipEntry> many;
  for (size_t i = 0; i <= CTools::kMostZipEntries; ++i) many.push_back({"f" + std::to_string(i), "x", 0, 1, Crc("x")});
  const struct {
    const char* name;
    std::vector<ZipEntry> entries;
    const char* absent;
  } cases[] = {
      {"one entry too many", many, "f0"},
      {"more bytes stated than allowed",
       {{"small.txt", "x", 0, 1, Crc("x")}, {"huge.bin", "x", 0, 0xFFFFFF00u, Crc("x")},
        {"huge2.bin", "x", 0, 0xFFFFFF00u, Crc("x")}},
       "small.txt"},
      {"an entry inflating past its stated size", {{"bomb.bin", bomb, 8, 1000, Crc(plain)}}, "bomb.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string archive = TestEnv::Root() + "/bounds.zip";
    TestEnv::WriteFile(archive, Zip(c.entries));
    const std::string target = TestEnv::Root() + "/bounds/" + c.name;
    EXPECT_FALSE(CTools::UnzipFile(Wide(archive).c_str(), Wide(target).c_str()));
    EXPECT_FALSE(TestEnv::FileExists(target + "/" + c.absent));
  }
}

}  // namespace

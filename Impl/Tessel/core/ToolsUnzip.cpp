// Extraction of a zip archive: the central directory names the entries; each is stored (method 0)
// or deflated (method 8) after its local header.
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Tessel/core/Tools.h"

namespace {

const size_t kBufferSize = 65536;
const uint32_t kEndSignature = 0x06054b50;
const uint32_t kCentralSignature = 0x02014b50;
const uint32_t kLocalSignature = 0x04034b50;
const size_t kEndSize = 22, kCentralSize = 46, kLocalSize = 30;
const size_t kLongestComment = 65535;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

struct Entry {
  std::string name;
  uint32_t method = 0, crc = 0, compressed = 0, size = 0, offset = 0;
};

bool ReadAt(FILE* file, long offset, std::vector<uint8_t>& out, size_t count) {
  out.resize(count);
  return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(out.data(), 1, count, file) == count;
}

// The central directory's entries in index order, up to the first one that cannot be read;
// false when there is no directory or it was cut short.
bool ReadDirectory(FILE* file, std::vector<Entry>& entries) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long length = std::ftell(file);
  if (length < static_cast<long>(kEndSize)) return false;
  const size_t tail = std::min<size_t>(static_cast<size_t>(length), kEndSize + kLongestComment);
  std::vector<uint8_t> data;
  if (!ReadAt(file, length - static_cast<long>(tail), data, tail)) return false;
  size_t end = tail - kEndSize + 1;
  while (end-- > 0 && Get32(&data[end]) != kEndSignature) {}
  if (end == static_cast<size_t>(-1)) return false;
  const uint32_t count = Get16(&data[end + 10]), size = Get32(&data[end + 12]), start = Get32(&data[end + 16]);
  if (static_cast<long>(start) + static_cast<long>(size) > length || !ReadAt(file, start, data, size)) return false;
  size_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (at + kCentralSize > data.size() || Get32(&data[at]) != kCentralSignature) return false;
    const uint8_t* h = &data[at];
    const size_t nameLength = Get16(h + 28), next = at + kCentralSize + nameLength + Get16(h + 30) + Get16(h + 32);
    if (next > data.size()) return false;
    Entry e;
    e.method = Get16(h + 10);
    e.crc = Get32(h + 16);
    e.compressed = Get32(h + 20);
    e.size = Get32(h + 24);
    e.offset = Get32(h + 42);
    e.name.assign(reinterpret_cast<const char*>(h + kCentralSize), nameLength);
    entries.push_back(e);
    at = next;
  }
  return true;
}

// The entry's path below the folder ('/' separated), or empty for a name that would leave the
// folder: absolute, with a drive, or climbing with "..".
std::wstring SafeRelativePath(const std::string& stored) {
  std::wstring name = Platform::Utf8ToWide(stored);
  for (wchar_t& c : name)
    if (c == L'\\') c = L'/';
  if (name.empty() || name[0] == L'/' || name.find(L':') != std::wstring::npos) return std::wstring();
  size_t start = 0;
  while (start <= name.size()) {
    const size_t slash = std::min(name.find(L'/', start), name.size());
    if (name.compare(start, slash - start, L"..") == 0) return std::wstring();
    start = slash + 1;
  }
  return name;
}

// Copies or inflates the entry's data into `out`, checking its size and CRC.
bool ExtractData(FILE* archive, const Entry& e, FILE* out) {
  std::vector<uint8_t> header;
  if (!ReadAt(archive, static_cast<long>(e.offset), header, kLocalSize) || Get32(header.data()) != kLocalSignature)
    return false;
  if (std::fseek(archive, static_cast<long>(e.offset + kLocalSize + Get16(&header[26]) + Get16(&header[28])), SEEK_SET))
    return false;
  z_stream z{};
  if (e.method == 8 && inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  std::vector<uint8_t> in(kBufferSize), plain(kBufferSize);
  uint32_t left = e.compressed, written = 0;
  uLong crc = crc32(0, nullptr, 0);
  bool ok = true, finished = e.method != 8;
  while (ok && left > 0) {
    const size_t n = std::fread(in.data(), 1, std::min<size_t>(left, kBufferSize), archive);
    ok = n > 0;
    left -= static_cast<uint32_t>(n);
    if (e.method != 8) {
      ok = ok && n <= e.size - written;
      crc = crc32(crc, in.data(), static_cast<uInt>(n));
      written += static_cast<uint32_t>(n);
      ok = ok && std::fwrite(in.data(), 1, n, out) == n;
      continue;
    }
    z.next_in = in.data();
    z.avail_in = static_cast<uInt>(n);
    while (ok && z.avail_in > 0 && !finished) {
      z.next_out = plain.data();
      z.avail_out = static_cast<uInt>(plain.size());
      const int result = inflate(&z, Z_NO_FLUSH);
      ok = result == Z_OK || result == Z_STREAM_END;
      finished = result == Z_STREAM_END;
      const size_t produced = plain.size() - z.avail_out;
      // An entry inflating past its stated size is refused before the excess is written.
      ok = ok && produced <= e.size - written;
      crc = crc32(crc, plain.data(), static_cast<uInt>(produced));
      written += static_cast<uint32_t>(produced);
      ok = ok && std::fwrite(plain.data(), 1, produced, out) == produced;
    }
  }
  if (e.method == 8) inflateEnd(&z);
  return ok && finished && written == e.size && static_cast<uint32_t>(crc) == e.crc;
}

bool ExtractEntry(FILE* archive, const Entry& e, const std::wstring& folder) {
  const std::wstring relative = SafeRelativePath(e.name);
  if (relative.empty()) return false;
  const std::wstring path = folder + relative;
  if (relative.back() == L'/') return CreateFolderPath(path.c_str()) == 1;
  if (e.method != 0 && e.method != 8) return false;
  CreateFolderPath(GetParentFolder(path.c_str()).c_str());
  bool ok = false;
  {
    File out(_wfopen(path.c_str(), L"wb"));
    if (!out) return false;
    ok = ExtractData(archive, e, out.get());
    ok = std::fclose(out.release()) == 0 && ok;
  }
  if (!ok) DeleteFileW(path.c_str());
  return ok;
}

}  // namespace

bool CTools::UnzipFile(const wchar_t* archive, const wchar_t* folder) {
  if (!archive || !folder || !*folder) return false;
  File file(_wfopen(archive, L"rb"));
  if (!file) return false;
  std::vector<Entry> entries;
  bool all = ReadDirectory(file.get(), entries);
  if (entries.empty()) return all;
  uint64_t total = 0;
  for (const Entry& e : entries) total += e.size;
  if (entries.size() > kMostZipEntries || total > kMostZipBytes) return false;
  std::wstring base(folder);
  if (base.back() != L'/' && base.back() != L'\\') base += L'/';
  if (CreateFolderPath(base.c_str()) != 1) return false;
  for (const Entry& e : entries) all = ExtractEntry(file.get(), e, base) && all;
  return all;
}

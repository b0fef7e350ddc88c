// A zip archive of a folder: local headers with deflated data, then the central directory.
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"
#include "Tessel/core/Tools.h"

namespace {

struct ZipEntry {
  std::string name;  // UTF-8, '/' separated, relative to the folder
  uint32_t crc = 0;
  uint32_t compressed = 0;
  uint32_t size = 0;
  uint32_t offset = 0;
};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

bool ReadFile(const std::wstring& path, std::vector<uint8_t>& data) {
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return false;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.insert(data.end(), buffer, buffer + n);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// Raw deflate, as zip method 8 stores it.
bool Deflate(const std::vector<uint8_t>& data, std::vector<uint8_t>& out) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return result == Z_STREAM_END;
}

void Header(std::vector<uint8_t>& out, const ZipEntry& e, bool central) {
  Put32(out, central ? 0x02014b50 : 0x04034b50);
  if (central) Put16(out, 20);  // made by
  Put16(out, 20);               // needed to extract
  Put16(out, 0x0800);           // UTF-8 names
  Put16(out, 8);                // deflated
  Put16(out, 0);                // time
  Put16(out, 0x21);             // date: 1980-01-01
  Put32(out, e.crc);
  Put32(out, e.compressed);
  Put32(out, e.size);
  Put16(out, static_cast<uint32_t>(e.name.size()));
  Put16(out, 0);  // extra
  if (central) {
    Put16(out, 0);  // comment
    Put16(out, 0);  // disk
    Put16(out, 0);  // internal attributes
    Put32(out, 0);  // external attributes
    Put32(out, e.offset);
  }
  out.insert(out.end(), e.name.begin(), e.name.end());
}

// Adds every file below `folder` (trailing '/'); false when a folder or file cannot be read.
bool AddFolder(const std::wstring& folder, const std::string& prefix, std::vector<uint8_t>& out,
               std::vector<ZipEntry>& entries) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"*.*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::string entryName = prefix + Platform::WideToUtf8(name);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ok = AddFolder(folder + name + L"/", entryName + "/", out, entries);
      continue;
    }
    std::vector<uint8_t> data, packed;
    ok = ReadFile(folder + name, data) && Deflate(data, packed);
    if (!ok) break;
    ZipEntry e;
    e.name = entryName;
    e.crc = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
    e.size = static_cast<uint32_t>(data.size());
    e.compressed = static_cast<uint32_t>(packed.size());
    e.offset = static_cast<uint32_t>(out.size());
    Header(out, e, false);
    out.insert(out.end(), packed.begin(), packed.end());
    entries.push_back(e);
  } while (ok && FindNextFileW(find, &found));
  FindClose(find);
  return ok;
}

}  // namespace

bool CTools::ZipFolder(const wchar_t* folder, const wchar_t* archive) {
  if (!folder || !archive) return false;
  std::wstring base(folder);
  if (base.empty()) return false;
  if (base.back() != L'/' && base.back() != L'\\') base += L'/';
  std::vector<uint8_t> out;
  std::vector<ZipEntry> entries;
  if (!AddFolder(base, "", out, entries)) return false;
  const uint32_t directory = static_cast<uint32_t>(out.size());
  for (const ZipEntry& e : entries) Header(out, e, true);
  const uint32_t directorySize = static_cast<uint32_t>(out.size()) - directory;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put32(out, directorySize);
  Put32(out, directory);
  Put16(out, 0);
  FILE* file = _wfopen(archive, L"wb");
  if (!file) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && written;
}

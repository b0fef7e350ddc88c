#include "Tessel/meeting/FilePacking.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Common/Compress.h"
#include "Common/FileReader.h"
#include "Common/Paths.h"
#include "Common/ReceivedFiles.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Files.h"

namespace {

const size_t kMaxName = 259;
const uint8_t kCompressed = 1;

bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& contents) {
  Common::CFileReader reader;
  const int size = reader.Open(path.c_str());
  if (size <= 0) return false;
  contents.resize(static_cast<size_t>(size));
  return reader.Read(contents.data(), size, 0) == size;
}

// The base name in UTF-8, cut to the longest whole characters that fit.
std::string StoredName(const std::wstring& path) {
  std::string name = Platform::WideToUtf8(GetFileNameFromPath(path.c_str()));
  if (name.size() <= kMaxName) return name;
  size_t end = kMaxName;
  while (end > 0 && (static_cast<uint8_t>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

bool HasControlCharacter(const std::wstring& text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
}

// Folders of a stored name are dropped; a name that is absolute, climbs out or holds a control
// character is refused (empty).
std::wstring ReceivedName(const std::wstring& stored) {
  if (stored.empty() || stored[0] == L'/' || stored[0] == L'\\' || stored.find(L':') != std::wstring::npos ||
      HasControlCharacter(stored)) {
    return std::wstring();
  }
  size_t start = 0;
  while (start <= stored.size()) {
    size_t end = stored.find_first_of(L"/\\", start);
    if (end == std::wstring::npos) end = stored.size();
    if (stored.compare(start, end - start, L"..") == 0) return std::wstring();
    start = end + 1;
  }
  const std::wstring name = GetFileNameFromPath(stored.c_str());
  return name == L"." ? std::wstring() : name;
}

uint32_t ReadU32(const uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Made afresh, never over a file that is there (not even one made meanwhile); nothing is left when
// it cannot be written whole.
bool WriteNewFile(const std::wstring& path, const uint8_t* data, size_t length) {
  const std::string name = Platform::WideToUtf8(path);
  FILE* file = std::fopen(name.c_str(), "wbx");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, length, file) == length;
  if (std::fclose(file) != 0 || !written) {
    std::remove(name.c_str());
    return false;
  }
  return true;
}

// The first free name of the output: the path itself, else its numbered forms.
std::wstring FreeOutputPath(const std::wstring& path) {
  const size_t separator = path.find_last_of(L"/\\");
  const std::wstring folder = separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
  return UniqueFilePath(folder, path.substr(folder.size()));
}

bool WriteFileBytes(const std::wstring& path, const uint8_t* data, size_t length) {
  Common::CFileWriter writer;
  if (writer.Open(path.c_str()) != 0) return false;
  const bool written = writer.Write(data, static_cast<int>(length), 0) == static_cast<int>(length);
  writer.Close();
  if (!written) DeleteFileW(path.c_str());
  return written;
}

}  // namespace

int PackFileForSend(const std::wstring& source, std::wstring& target) {
  if (source.empty()) return -1;
  if (target.empty()) target = source;
  const size_t zip = target.find(L".zip");
  if (zip == std::wstring::npos || zip == 0) target += L".zip";

  std::vector<uint8_t> contents;
  if (!ReadWholeFile(source, contents)) return -1;
  std::vector<BYTE> block;
  const int blockLength = CompressBuffer(contents.data(), static_cast<int>(contents.size()), block);
  if (blockLength == 0) return -1;

  const std::string name = StoredName(source);
  std::vector<uint8_t> pack(4);
  for (int i = 0; i < 4; ++i) pack[i] = static_cast<uint8_t>(name.size() >> (8 * i));
  pack.insert(pack.end(), name.begin(), name.end());
  pack.push_back(kCompressed);
  pack.insert(pack.end(), block.begin(), block.begin() + blockLength);
  return WriteFileBytes(target, pack.data(), pack.size()) ? 0 : -1;
}

int UnpackReceivedFile(const std::wstring& packed, std::wstring& out) {
  // No pack whose content unpacks within the bound is longer: zlib adds 5 bytes to every 16 KiB
  // it cannot compress, and a few bytes of its own.
  const uint64_t mostPackBytes = 4 + kMaxName + 1 + 4 + kMostUncompressedBytes + kMostUncompressedBytes / 1024 + 64;
  if (GetFileLength(packed.c_str()) > mostPackBytes) return -1;
  std::vector<uint8_t> pack;
  if (!ReadWholeFile(packed, pack) || pack.size() <= 5) return -1;
  const uint32_t nameLength = ReadU32(pack.data());
  if (nameLength > kMaxName || 4 + static_cast<size_t>(nameLength) + 1 > pack.size()) return -1;
  // The file functions end a name at its first NUL: what follows one is no part of the name used.
  std::string stored(pack.begin() + 4, pack.begin() + 4 + nameLength);
  stored.resize(std::min(stored.size(), stored.find('\0')));

  // A pack that names a file outside its folder is refused, whatever the output.
  const std::wstring name = ReceivedName(Platform::Utf8ToWide(stored));
  if (name.empty()) return -1;
  const size_t separator = packed.find_last_of(L"/\\");
  const std::wstring folder = separator == std::wstring::npos ? std::wstring() : packed.substr(0, separator + 1);
  const std::wstring output = FreeOutputPath(out.empty() ? folder + name : out);
  const uint8_t flag = pack[4 + nameLength];
  const uint8_t* rest = pack.data() + 5 + nameLength;
  const size_t restLength = pack.size() - 5 - nameLength;
  bool written = false;
  if (flag == kCompressed) {
    std::vector<BYTE> contents;
    const int length = UncompressBuffer(rest, static_cast<int>(restLength), contents);
    written = length > 0 && WriteNewFile(output, contents.data(), static_cast<size_t>(length));
  } else {
    written = restLength > 0 && restLength <= kMostUncompressedBytes && WriteNewFile(output, rest, restLength);
  }
  if (!written) return -1;
  out = output;
  return 0;
}

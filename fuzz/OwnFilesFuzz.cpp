// What the client reads back of its own files, damaged or edited, with the input as each: the
// text of a registry hive, a WAV file, a stored font string, an OLE date (its first eight bytes,
// and its text as the user locale writes dates), and a meeting cache file under the input as its
// name. Promises: a hive read and written reads back as the same keys and values, and writes again
// the same text; a WAV file gives PCM samples of whole frames, no more than the file holds; a font
// string read writes back into one that reads the same; a date that reads as a calendar time turns
// into a date that reads as that time again; a cache file is written only right in its folder and
// reads back as written.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Common/OleDate.h"
#include "FuzzFiles.h"
#include "FuzzTarget.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/OleAuto.h"
#include "Platform/media/PlaySound.h"
#include "Platform/registry/HiveFile.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/ui/framework/NVRichEditCtrl.h"

namespace {

std::string Base() {
  static const std::string base = Fuzz::OwnFolder("own-files-fuzz");
  return base;
}

bool SameKeys(const Platform::RegKeys& a, const Platform::RegKeys& b) {
  if (a.size() != b.size()) return false;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    if (x->first != y->first || x->second.path != y->second.path || x->second.values.size() != y->second.values.size())
      return false;
    for (auto v = x->second.values.begin(), w = y->second.values.begin(); v != x->second.values.end(); ++v, ++w) {
      if (v->first != w->first || v->second.name != w->second.name || v->second.type != w->second.type ||
          v->second.data != w->second.data)
        return false;
    }
  }
  return true;
}

void CheckHive(const std::string& text) {
  const Platform::RegKeys keys = Platform::ReadHiveText(text);
  const std::string written = Platform::WriteHiveText(keys);
  const Platform::RegKeys again = Platform::ReadHiveText(written);
  FUZZ_CHECK(SameKeys(keys, again));
  FUZZ_CHECK(Platform::WriteHiveText(again) == written);
}

void CheckWave(const std::string& bytes) {
  const std::string path = Base() + "sound.wav";
  Fuzz::WriteFile(path, bytes);
  WAVEFORMATEX format{};
  std::vector<BYTE> samples;
  if (!Platform::ReadWaveFile(Platform::Utf8ToWide(path), format, samples)) return;
  FUZZ_CHECK(format.wBitsPerSample == 8 || format.wBitsPerSample == 16);
  FUZZ_CHECK(format.nChannels > 0 && format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8);
  FUZZ_CHECK(samples.size() % format.nBlockAlign == 0 && samples.size() <= bytes.size());
}

bool SameFormat(const CHARFORMATW& a, const CHARFORMATW& b) {
  return a.dwMask == b.dwMask && a.dwEffects == b.dwEffects && a.yHeight == b.yHeight && a.yOffset == b.yOffset &&
         a.crTextColor == b.crTextColor && a.bCharSet == b.bCharSet && a.bPitchAndFamily == b.bPitchAndFamily &&
         std::wcscmp(a.szFaceName, b.szFaceName) == 0;
}

void CheckFontString(const std::wstring& stored) {
  CHARFORMATW format;
  std::wstring text;
  if (!NVRichEditCtrl::ParseFontString(stored, format, text)) return;
  CHARFORMATW again;
  std::wstring textAgain;
  FUZZ_CHECK(NVRichEditCtrl::ParseFontString(NVRichEditCtrl::FormatFontString(format, text), again, textAgain));
  FUZZ_CHECK(SameFormat(format, again) && textAgain == text);
}

bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wDayOfWeek == b.wDayOfWeek &&
         a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

void CheckDate(DATE date) {
  SYSTEMTIME time{};
  if (VariantTimeToSystemTime(date, &time)) {
    DATE again = 0;
    FUZZ_CHECK(SystemTimeToVariantTime(&time, &again));
    SYSTEMTIME back{};
    FUZZ_CHECK(VariantTimeToSystemTime(again, &back) && SameTime(time, back));
  }
  const __time64_t seconds = OleDateToLocalTime(date);
  if (seconds > 0) FUZZ_CHECK(OleDateToLocalTime(LocalTimeToOleDate(seconds)) == seconds);
}

// Beside the sound file, nothing but what the cache write put right in its folder.
std::string g_folder;
int CheckInCache(const char* path, const struct stat*, int kind, struct FTW*) {
  const std::string p(path);
  if (kind == FTW_D || p == Base() + "sound.wav") return 0;
  FUZZ_CHECK(p.compare(0, g_folder.size(), g_folder) == 0 && p.find('/', g_folder.size()) == std::string::npos);
  return 0;
}
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

void CheckCache(const std::wstring& name, const std::string& bytes) {
  static const MEET::CMeetClient client;
  g_folder = Base() + "cache/";
  const std::wstring folder = Platform::Utf8ToWide(g_folder);
  client.WriteCacheFile(folder, name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  const int size = client.GetCacheFileSize(folder, name.c_str());
  if (size > 0) {
    FUZZ_CHECK(size == static_cast<int>(bytes.size()));
    std::string read(bytes.size(), '\0');
    FUZZ_CHECK(client.ReadCacheFile(folder, name.c_str(), &read[0], size) == size && read == bytes);
  }
  nftw(Base().c_str(), CheckInCache, 16, FTW_PHYS);
  nftw(g_folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

TESSEL_FUZZ_TARGET(OwnFiles) {
  const std::string bytes = Fuzz::Bytes(data, size);
  const std::wstring text = Platform::Utf8ToWide(bytes);
  CheckHive(bytes);
  CheckWave(bytes);
  CheckFontString(text);
  if (size >= sizeof(DATE)) {
    DATE date = 0;
    std::memcpy(&date, data, sizeof date);
    CheckDate(date);
  }
  DATE typed = 0;
  if (VarDateFromStr(text.c_str(), LOCALE_USER_DEFAULT, 0, &typed) == S_OK) CheckDate(typed);
  CheckCache(text, bytes);
  return 0;
}

TESSEL_FUZZ_SEEDS(OwnFiles) {
  Platform::RegKeys keys;
  Platform::RegKey& run = keys[Platform::FoldRegName(L"Software\\Microsoft\\Windows\\CurrentVersion\\Run")];
  run.path = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  const std::wstring command = L"\"/opt/tessel/Tessel\" -autorun";
  Platform::RegValue value{L"Tessel", 1, std::vector<BYTE>(reinterpret_cast<const BYTE*>(command.c_str()),
                                                             reinterpret_cast<const BYTE*>(command.c_str() + command.size() + 1))};
  run.values[Platform::FoldRegName(value.name)] = value;
  Platform::RegKey& binary = keys[L"software\\norvik\\vane-printer"];
  binary.path = L"Software\\Norvik\\VANE-Printer";
  binary.values[L"dpi"] = Platform::RegValue{L"Dpi", 4, {0x2c, 0x01, 0, 0}};
  binary.values[L"a=b [c]"] = Platform::RegValue{L"A=B [c]", 3, {0, 0x25, 0xff}};

  CHARFORMATW format{};
  format.dwMask = 0xE800000Fu;
  format.yHeight = 200;
  format.crTextColor = 0x336699;
  format.bCharSet = 134;
  std::wcscpy(format.szFaceName, L"Noto Sans CJK SC");
  const std::string font = Platform::WideToUtf8(NVRichEditCtrl::FormatFontString(format, L"text after | the font"));

  // A WAV file of 8-bit mono, two samples, with a chunk before its data.
  const char kWave[] = "RIFF\x30\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0"
                       "LIST\x02\0\0\0ab" "data\x02\0\0\0\x80\x7f";
  const std::string wave(kWave, sizeof kWave - 1);
  DATE date = 0;
  const SYSTEMTIME time{2024, 2, 4, 29, 23, 59, 59, 0};
  SystemTimeToVariantTime(&time, &date);
  return {Platform::WriteHiveText(keys), font, wave, std::string(reinterpret_cast<const char*>(&date), sizeof date),
          "2026-12-26 14:05:30", "share_wb"};
}

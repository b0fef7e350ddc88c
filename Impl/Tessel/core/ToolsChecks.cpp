// Checks of addresses and file names, presence icons, rectangles and capture formats.
#include <string>

#include "Common/TextUtil.h"
#include "Platform/media/WaveIn.h"
#include "Tessel/core/Tools.h"

namespace {

// Only what addresses are made of here: digits, a-z, ".", "_" and "-"; never empty.
bool IsAddressPart(const std::wstring& part) {
  if (part.empty()) return false;
  for (const wchar_t c : LowerText(part)) {
    const bool allowed = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || c == L'.' || c == L'_' || c == L'-';
    if (!allowed) return false;
  }
  return true;
}

struct WaveFormatRow {
  DWORD flag;
  DWORD rate;
  WORD bits;
  WORD channels;
};

const WaveFormatRow kWaveFormats[] = {
    {0x001, 11025, 8, 1},  {0x002, 11025, 8, 2},  {0x004, 11025, 16, 1}, {0x008, 11025, 16, 2},
    {0x010, 22050, 8, 1},  {0x020, 22050, 8, 2},  {0x040, 22050, 16, 1}, {0x080, 22050, 16, 2},
    {0x100, 44100, 8, 1},  {0x200, 44100, 8, 2},  {0x400, 44100, 16, 1}, {0x800, 44100, 16, 2},
};

}  // namespace

bool CTools::IsValidEmail(const wchar_t* text) {
  const std::wstring address = text ? text : L"";
  if (address.size() <= 4) return false;
  const size_t at = address.find(L'@');
  if (at == std::wstring::npos || at == 0) return false;
  const size_t dot = address.find(L'.', at + 1);
  if (dot == std::wstring::npos) return false;
  return IsAddressPart(address.substr(0, at)) && IsAddressPart(address.substr(at + 1, dot - at - 1)) &&
         IsAddressPart(address.substr(dot + 1));
}

int CTools::IsImageFile(const wchar_t* name) {
  const std::wstring file = name ? name : L"";
  const size_t dot = file.rfind(L'.');
  const std::wstring extension = LowerText(dot == std::wstring::npos ? file : file.substr(dot + 1));
  if (extension == L"bmp") return kImageBmp;
  if (extension == L"jpg") return kImageJpg;
  if (extension == L"png") return kImagePng;
  return 0;
}

int CTools::GetStatusIconIndex(bool online, int status, int device) {
  if (!online) return 3;
  if (status < 0 || status > 3) return 0;
  return device == 2 ? 18 + status : status;
}

RECT CTools::AlignRect32(const RECT& rect) {
  const LONG width = (rect.right - rect.left) / 32 * 32 + 32;
  const LONG height = (rect.bottom - rect.top) / 32 * 32 + 32;
  return RECT{rect.left, rect.top, rect.left + width, rect.top + height};
}

bool CTools::GetWaveFormat(DWORD flag, WAVEFORMATEX& format) {
  format = WAVEFORMATEX{};
  for (const WaveFormatRow& row : kWaveFormats) {
    if (row.flag != flag) continue;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = row.channels;
    format.nSamplesPerSec = row.rate;
    format.wBitsPerSample = row.bits;
    format.nBlockAlign = static_cast<WORD>(row.channels * row.bits / 8);
    format.nAvgBytesPerSec = row.rate * format.nBlockAlign;
    return true;
  }
  return false;
}

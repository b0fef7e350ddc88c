#include "printer/rasterwell/vaneUtility.h"

#include <vector>

#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/PrivateProfile.h"
#include "Platform/registry/Registry.h"
#include "Platform/user/CommonDialogs.h"

const wchar_t kPrinterBaseKey[] = L"Software\\Norvik\\VANE-Printer\\";
const wchar_t kImageOutput[] = L"Image_Output";
const wchar_t kAfterPrint[] = L"AFTER_PRINT";

namespace {

const DWORD kIniBuffer = 255;
const wchar_t kIniFile[] = L"vaneprint.ini";
const wchar_t kIniDefaultFolder[] = L"C:\\VANEPRINT\\Images\\";

bool HasKey(HKEY hive, const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(hive, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

bool ReadValue(HKEY hive, const std::wstring& key, const std::wstring& name, std::wstring* text) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(hive, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  bool found = RegQueryValueExW(opened, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
  std::vector<BYTE> data(size + sizeof(wchar_t), 0);
  found = found && RegQueryValueExW(opened, name.c_str(), nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
  RegCloseKey(opened);
  if (!found) return false;
  if (type == REG_DWORD && size >= sizeof(DWORD)) {
    *text = std::to_wstring(*reinterpret_cast<const DWORD*>(data.data()));
    return true;
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  *text = std::wstring(reinterpret_cast<const wchar_t*>(data.data()));
  return true;
}

int DecimalOr(const std::wstring& text, int defaultValue) {
  if (text.empty()) return defaultValue;
  wchar_t* end = nullptr;
  const long value = std::wcstol(text.c_str(), &end, 10);
  if (*end != 0 || value < INT32_MIN || value > INT32_MAX) return defaultValue;
  return static_cast<int>(value);
}

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring WithSeparator(std::wstring folder) {
  if (folder.empty() || !IsSeparator(folder.back())) folder += L'/';
  return folder;
}

std::wstring IniText(const TPrinterStore& store, const wchar_t* section, const wchar_t* name, const wchar_t* fallback) {
  wchar_t buffer[kIniBuffer];
  const DWORD length = GetPrivateProfileStringW(section, name, fallback, buffer, kIniBuffer, store.location.c_str());
  return std::wstring(buffer, length);
}

// The settings the file name is made of, read from the store with its own defaults.
struct NamingSettings {
  std::wstring folder, prefix, mask;
  int pageNumber = 0;
  int nextCount = 0;
};

NamingSettings ReadNaming(const TPrinterStore& store) {
  NamingSettings s;
  if (store.kind == ssIni) {
    s.folder = IniText(store, kImageOutput, L"IMAGE_OUTPUT_PATH", kIniDefaultFolder);
    s.prefix = IniText(store, kImageOutput, L"IMAGE_FILE_PREFIX", L"VANE");
    s.mask = IniText(store, kImageOutput, L"FILE_MASK", L"VANE1");
  } else {
    const std::wstring key = store.location + L"IMAGE_OUTPUT";
    s.folder = ReadPrinterSetting(key, L"IMAGE_OUTPUT_PATH");
    s.prefix = ReadPrinterSetting(key, L"IMAGE_FILE_PREFIX");
    s.mask = ReadPrinterSetting(key, L"FILE_MASK");
  }
  s.pageNumber = LoadSettingInt(store, kImageOutput, 0, L"PAGE_NUMBER");
  s.nextCount = LoadSettingInt(store, kImageOutput, 0, L"NEXT_IMAGE_FILE_COUNT");
  if (s.nextCount < 0) s.nextCount = 0;
  return s;
}

// The number of the file, and NEXT_IMAGE_FILE_COUNT moved on for single-page formats.
int NextNumber(const TPrinterStore& store, const NamingSettings& s, int format, int ask) {
  if (ask == 1) return IsMultipageName(format) ? 0 : s.pageNumber + 1;
  const int number = s.nextCount;
  if (ask != 0 || IsMultipageName(format)) return number;
  StoreSetting(store, kImageOutput, number == 0 ? L"2" : std::to_wstring(number + 1), L"NEXT_IMAGE_FILE_COUNT");
  return number == 0 ? 1 : number;
}

}  // namespace

TPrinterStore ChooseSettingsStore() {
  const std::wstring base(kPrinterBaseKey, wcslen(kPrinterBaseKey) - 1);
  if (HasKey(HKEY_CURRENT_USER, base) || HasKey(HKEY_LOCAL_MACHINE, base)) return {ssRegistry, kPrinterBaseKey};
  return {ssIni, Platform::WindowsFolder() + L"/" + kIniFile};
}

std::wstring ReadPrinterSetting(const std::wstring& key, const std::wstring& name) {
  std::wstring text;
  if (ReadValue(HKEY_CURRENT_USER, key, name, &text)) return text;
  if (ReadValue(HKEY_LOCAL_MACHINE, key, name, &text)) return text;
  return std::wstring();
}

std::wstring ReadMachinePrinterSetting(const std::wstring& key, const std::wstring& name) {
  std::wstring text;
  return ReadValue(HKEY_LOCAL_MACHINE, key, name, &text) ? text : std::wstring();
}

int ReadPrinterSettingInt(const std::wstring& key, const std::wstring& name, int defaultValue) {
  return DecimalOr(ReadPrinterSetting(key, name), defaultValue);
}

void WritePrinterSetting(const std::wstring& key, const std::wstring& name, const std::wstring& text) {
  HKEY opened = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                      &opened, nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(opened, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(opened);
}

int LoadSettingInt(const TPrinterStore& store, const std::wstring& section, int defaultValue, const std::wstring& name) {
  if (store.kind == ssIni) {
    return static_cast<int>(GetPrivateProfileIntW(section.c_str(), name.c_str(), defaultValue, store.location.c_str()));
  }
  return ReadPrinterSettingInt(store.location + section, name, defaultValue);
}

std::wstring LoadSettingText(const TPrinterStore& store, const std::wstring& section, const std::wstring& defaultValue,
                             const std::wstring& name) {
  if (store.kind == ssIni) return IniText(store, section.c_str(), name.c_str(), defaultValue.c_str());
  const std::wstring text = ReadPrinterSetting(store.location + section, name);
  return text.empty() ? defaultValue : text;
}

void StoreSetting(const TPrinterStore& store, const std::wstring& section, const std::wstring& text,
                  const std::wstring& name) {
  if (store.kind == ssIni) {
    WritePrivateProfileStringW(section.c_str(), name.c_str(), text.c_str(), store.location.c_str());
    return;
  }
  WritePrinterSetting(store.location + section, name, text);
}

bool IsMultipageName(int format) { return format == 121 || (format >= 220 && format <= 224) || format == 991; }

std::wstring ExtensionOf(TSettingsStore store, int format) {
  switch (format) {
    case 100: return L".DIB";
    case 101: return L".BMP";
    case 110: return store == ssIni ? L".WMF" : L".GIF";
    case 120: return L".PCX";
    case 121: return L".DCX";
    case 130: return store == ssIni ? L".EMF" : L".GIF";
    case 300: return L".GIF";
    case 400: return L".PNG";
    case 500: return L".JPG";
    case 600: return L".PDF";
    default: break;
  }
  if (format >= 200 && format <= 299) return L".TIF";
  if (format >= 990 && format <= 999) return L".TXT";
  return L".GIF";
}

std::wstring SaveDialogFilter(int format) {
  switch (format) {
    case 100: return L"DIB File|*.dib|";
    case 101: return L"BMP File|*.bmp|";
    case 120: return L"PCX File|*.pcx|";
    case 121: return L"DCX File|*.dcx|";
    case 130: return L"EMF File|*.emf|";
    case 200: return L"TIF File(Uncompressed)|*.tif|";
    case 201: return L"TIF File(Packbits)|*.tif|";
    case 203: return L"TIF File(Group3)|*.tif|";
    case 204: return L"TIF File(Group4)|*.tif|";
    case 220: return L"TIF File(Multipage, Uncompressed)|*.tif|";
    case 221: return L"TIF File(Multipage, Packbits)|*.tif|";
    case 223: return L"TIF File(Multipage, Group3)|*.tif|";
    case 224: return L"TIF File(Multipage, Group4)|*.tif|";
    case 400: return L"PNG File|*.png|";
    case 500: return L"JPG File|*.jpg|";
    default: break;
  }
  return format >= 990 && format <= 999 ? L"TXT File|*.txt|" : std::wstring();
}

std::wstring FormatImageNumber(const std::wstring& mask, int number) {
  const std::wstring lower = LowerText(mask);
  std::wstring digits = std::to_wstring(number);
  if (lower.size() == 3 && lower.compare(0, 2, L"pa") == 0 && lower[2] >= L'3' && lower[2] <= L'6') {
    const size_t width = static_cast<size_t>(lower[2] - L'0');
    if (digits.size() < width) digits.insert(0, width - digits.size(), L'0');
  }
  return digits;
}

std::wstring BuildOutputFileName(const TPrinterStore& store, int format, int ask) {
  NamingSettings s = ReadNaming(store);
  // A folder that does not exist is not made: the pages go to the temporary folder instead.
  s.folder = IsFolder(s.folder) ? WithSeparator(s.folder) : GetTempFolder(L"vaneprint");
  if (ask == 1 && s.pageNumber == 0) {
    const std::wstring chosen = AskOutputFile(format, s.folder, s.prefix);
    if (chosen.empty()) return std::wstring();
    s.folder = WithSeparator(GetParentFolder(chosen.c_str()));
    s.prefix = GetFileNameFromPath(chosen.c_str());
    const bool ini = store.kind == ssIni;
    StoreSetting(store, ini ? L"IMAGE_OUTPUT" : kImageOutput, s.folder, ini ? L"IMAGE_OUTPUT_PATH" : L"Image_OutPut_Path");
    StoreSetting(store, ini ? L"IMAGE_OUTPUT" : kImageOutput, s.prefix, ini ? L"IMAGE_FILE_PREFIX" : L"Image_File_Prefix");
  }
  const int number = NextNumber(store, s, format, ask);
  std::wstring path = s.folder + s.prefix;
  if (number > 0) path += FormatImageNumber(s.mask, number);
  path += ExtensionOf(store.kind, format);
  CreateDirectoryW(s.folder.c_str(), nullptr);
  return path;
}

std::wstring AskOutputFile(int format, const std::wstring& folder, const std::wstring& prefix) {
  // "Name|patterns|" pairs become the dialog's NUL-separated list.
  std::wstring filter = SaveDialogFilter(format);
  for (wchar_t& c : filter) {
    if (c == L'|') c = L'\0';
  }
  filter += L'\0';
  std::vector<wchar_t> file(MAX_PATH, L'\0');
  prefix.copy(file.data(), std::min<size_t>(prefix.size(), MAX_PATH - 1));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrInitialDir = folder.c_str();
  if (!GetSaveFileNameW(&dialog)) return std::wstring();
  return std::wstring(file.data());
}

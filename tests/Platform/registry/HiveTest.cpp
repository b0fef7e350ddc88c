#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Platform/kernel/Kernel.h"
#include "Platform/registry/Autostart.h"
#include "Platform/registry/Registry.h"
#include "support/TestSupport.h"

namespace {

const std::string kUserHive = TestEnv::Root() + "/home/.config/tessel/registry/user.reg";

LONG SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

std::wstring ReadText(HKEY root, const wchar_t* path, const wchar_t* name, LONG* status) {
  HKEY key = nullptr;
  *status = RegOpenKeyExW(root, path, 0, KEY_READ, &key);
  if (*status) return std::wstring();
  wchar_t buffer[512] = {};
  DWORD size = sizeof buffer - sizeof(wchar_t);
  *status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  return buffer;
}

HKEY Create(HKEY root, const wchar_t* path, DWORD* disposition = nullptr) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, disposition), ERROR_SUCCESS);
  return key;
}

int RunProbe(const std::vector<std::wstring>& args) {
  HANDLE process = Platform::StartProcess(Platform::Utf8ToWide(REGISTRY_TEST_DIR "/RegistryProbe"), args);
  if (!process) return -1;
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return static_cast<int>(code);
}

TEST(RegistryHives, ValuesKeepTypeAndBytesAndMatchWithoutCase) {
  DWORD disposition = 0;
  HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Hive Test\\Values", &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // Characters the file form must escape, an embedded NUL and text beyond ASCII.
  const std::wstring text(L"a=b%[c]\n\u00e9\u4e2d\0tail", 16);
  ASSERT_EQ(RegSetValueExW(key, L"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                           static_cast<DWORD>(text.size() * sizeof(wchar_t))), ERROR_SUCCESS);
  const DWORD number = 0x01020304;
  ASSERT_EQ(RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
  const BYTE bytes[2] = {0x00, 0xff};
  ASSERT_EQ(RegSetValueExW(key, L"", 0, REG_BINARY, bytes, 2), ERROR_SUCCESS);
  // A name that starts as a comment line of the file does.
  const std::wstring kept(L"kept");
  ASSERT_EQ(RegSetValueExW(key, L";Comment", 0, REG_SZ, reinterpret_cast<const BYTE*>(kept.c_str()),
                           static_cast<DWORD>((kept.size() + 1) * sizeof(wchar_t))), ERROR_SUCCESS);
  RegCloseKey(key);

  Create(HKEY_CURRENT_USER, L"SOFTWARE\\hive test\\VALUES", &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\HIVE TEST\\values\\", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  ASSERT_EQ(RegQueryValueExW(key, L"TEXT", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, text.size() * sizeof(wchar_t));
  std::wstring back(text.size(), L'?');
  DWORD small = size - 1;
  EXPECT_EQ(RegQueryValueExW(key, L"text", nullptr, nullptr, reinterpret_cast<BYTE*>(&back[0]), &small),
            static_cast<LONG>(ERROR_MORE_DATA));
  EXPECT_EQ(small, size);
  ASSERT_EQ(RegQueryValueExW(key, L"text", nullptr, nullptr, reinterpret_cast<BYTE*>(&back[0]), &size), ERROR_SUCCESS);
  EXPECT_EQ(back, text);
  DWORD numberBack = 0;
  size = 4;
  ASSERT_EQ(RegQueryValueExW(key, L"number", nullptr, &type, reinterpret_cast<BYTE*>(&numberBack), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(numberBack, number);
  char blob[2] = {};
  size = 2;
  ASSERT_EQ(RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(blob), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::string(blob, 2), std::string("\0\xff", 2));
  RegCloseKey(key);
  // Another process reads the same bytes from the file.
  EXPECT_EQ(RunProbe({L"expect", L"software\\hive test\\values", L"TEXT", L"a=b%[c]\n\u00e9\u4e2d"}), 0);
  EXPECT_EQ(RunProbe({L"expect", L"software\\hive test\\values", L";comment", L"kept"}), 0);
}

TEST(RegistryHives, MissingKeysValuesAndRightsAreRefused) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Nowhere", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  key = Create(HKEY_CURRENT_USER, L"Software\\Hive Test\\Rights");
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, L"none", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValueW(key, L"none"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SetText(key, L"v", L"x"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, L"V"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key, L"v", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);

  HKEY readOnly = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Hive Test\\Rights", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
  EXPECT_EQ(SetText(readOnly, L"v", L"x"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(readOnly, L"v"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExW(readOnly, L"Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetText(readOnly, L"v", L"x"), ERROR_INVALID_HANDLE);
}

TEST(RegistryHives, AnotherProcessSeesChangesAndNoWriteIsLost) {
  HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Hive Test\\Shared");
  ASSERT_EQ(SetText(key, L"mine", L"before"), ERROR_SUCCESS);
  ASSERT_EQ(RunProbe({L"set", L"Software\\Hive Test\\Shared", L"Mine", L"after"}), 0);
  LONG status = 0;
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, L"Software\\Hive Test\\Shared", L"mine", &status), L"after");

  // Two processes and this one write at once; each change is made on the latest file.
  DWORD idA = 0, idB = 0;
  const std::wstring probe = Platform::Utf8ToWide(REGISTRY_TEST_DIR "/RegistryProbe");
  HANDLE a = Platform::StartProcess(probe, {L"fill", L"Software\\Hive Test\\Shared", L"a", L"25"}, &idA);
  HANDLE b = Platform::StartProcess(probe, {L"fill", L"Software\\Hive Test\\Shared", L"b", L"25"}, &idB);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(SetText(key, (L"c" + std::to_wstring(i)).c_str(), L"v"), ERROR_SUCCESS);
  for (HANDLE process : {a, b}) {
    WaitForSingleObject(process, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(process);
  }
  for (const wchar_t* prefix : {L"a", L"b", L"c"}) {
    for (int i = 0; i < 25; ++i) {
      std::wstring name = prefix + std::to_wstring(i);
      EXPECT_EQ(ReadText(HKEY_CURRENT_USER, L"Software\\Hive Test\\Shared", name.c_str(), &status), L"v") << name;
    }
  }
  RegCloseKey(key);
  EXPECT_FALSE(TestEnv::FileExists(kUserHive + ".tmp." + std::to_string(getpid())));
}

TEST(RegistryHives, MachineHiveLivesInTheFolderOfItsSetting) {
  const std::string folderA = TestEnv::Root() + "/machine-a", folderB = TestEnv::Root() + "/machine-b";
  Platform::SetMachineHiveFolder(Platform::Utf8ToWide(folderA));
  HKEY key = Create(HKEY_LOCAL_MACHINE, L"Software\\Hive Test");
  ASSERT_EQ(SetText(key, L"where", L"machine"), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(TestEnv::FileExists(folderA + "/machine.reg"));
  LONG status = 0;
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, L"software\\hive test", L"WHERE", &status), L"machine");
  ReadText(HKEY_CURRENT_USER, L"Software\\Hive Test", L"where", &status);
  EXPECT_EQ(status, static_cast<LONG>(ERROR_FILE_NOT_FOUND));

  Platform::SetMachineHiveFolder(Platform::Utf8ToWide(folderB));
  ReadText(HKEY_LOCAL_MACHINE, L"Software\\Hive Test", L"where", &status);
  EXPECT_EQ(status, static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  if (geteuid() != 0) {  // root writes anywhere
    mkdir(folderB.c_str(), 0500);
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Hive Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr), ERROR_ACCESS_DENIED);
    chmod(folderB.c_str(), 0700);
  }
  Platform::SetMachineHiveFolder(L"");
}

TEST(RegistryHives, DamagedLinesCostOnlyThemselves) {
  const std::string folder = TestEnv::Root() + "/machine-damaged";
  TestEnv::WriteFile(folder + "/machine.reg",
                     "; Tessel registry hive 1\n[]\n[Software]\ngarbage line\nbad=x:1\nhex=3:0g\nok=1:fine%00\n[Soft%zz]\n");
  Platform::SetMachineHiveFolder(Platform::Utf8ToWide(folder));
  LONG status = 0;
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, L"Software", L"ok", &status), L"fine");
  DWORD size = 0;
  HKEY key = Create(HKEY_LOCAL_MACHINE, L"Software");
  EXPECT_EQ(RegQueryValueExW(key, L"hex", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  Platform::SetMachineHiveFolder(L"");
}

}  // namespace

namespace {

TEST(RegistryAutostart, ExecLinesQuoteEveryWordByTheDesktopEntryRules) {
  const struct {
    const wchar_t* commandLine;
    const char* exec;
  } cases[] = {
      {L"\"/opt/Kivo Client/Tessel\"", "\"/opt/Kivo Client/Tessel\""},
      {L"/opt/kivo/Tessel -min", "\"/opt/kivo/Tessel\" \"-min\""},
      {L"\"/opt/$HOME `x`/a\\b\"", "\"/opt/\\\\$HOME \\\\`x\\\\`/a\\\\\\\\b\""},
      {L"\"/opt/100%/Tessel\"", "\"/opt/100%%/Tessel\""},
      {L"\"/opt/a\nb\"", ""},
      {L"\"\"", ""},
      {L"\"/opt/unclosed", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::DesktopExec(c.commandLine), c.exec) << Platform::WideToUtf8(c.commandLine);
}

TEST(RegistryAutostart, ARunValueIsTheDesktopsAutostartEntryUntilItIsDeleted) {
  const std::string entry = TestEnv::Root() + "/home/.config/autostart/Kivo.desktop";
  HKEY run = Create(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
  ASSERT_EQ(SetText(run, L"Kivo", L"\"/opt/Kivo Client/Tessel\""), ERROR_SUCCESS);
  const std::string text = TestEnv::ReadFile(entry);
  EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=\"/opt/Kivo Client/Tessel\"\n"), std::string::npos) << text;
  // A value elsewhere, or a name that is no file name, makes no entry.
  HKEY other = Create(HKEY_CURRENT_USER, L"Software\\Elsewhere");
  EXPECT_EQ(SetText(other, L"Other", L"/opt/other"), ERROR_SUCCESS);
  EXPECT_FALSE(TestEnv::FileExists(TestEnv::Root() + "/home/.config/autostart/Other.desktop"));
  EXPECT_EQ(SetText(run, L"../escape", L"/opt/other"), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(TestEnv::FileExists(TestEnv::Root() + "/home/.config/escape.desktop"));
  ASSERT_EQ(RegDeleteValueW(run, L"Kivo"), ERROR_SUCCESS);
  EXPECT_FALSE(TestEnv::FileExists(entry));
  RegDeleteValueW(run, L"../escape");
  RegCloseKey(other);
  RegCloseKey(run);
}

}  // namespace

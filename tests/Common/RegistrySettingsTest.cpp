#include <gtest/gtest.h>

#include <string>

#include "Common/RegistrySettings.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/registry/Registry.h"
#include "support/TestSupport.h"

namespace {

// The REG_SZ text under a key of the current user, or "(missing)".
std::wstring Stored(const wchar_t* path, const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key)) return L"(missing)";
  wchar_t text[512] = {};
  DWORD type = 0, size = sizeof text - sizeof(wchar_t);
  LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (status || type != REG_SZ) return L"(missing)";
  return text;
}

const wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

TEST(RegistrySettings, BeforeAnyAppKeyTheUsersRootIsUsed) {
  ASSERT_EQ(WriteRegistryString(L"path", L"/opt/tessel"), 1);
  EXPECT_EQ(Stored(L"", L"path"), L"/opt/tessel");
  wchar_t buffer[130];
  ASSERT_EQ(ReadRegistryString(L"PATH", buffer), 1);
  EXPECT_STREQ(buffer, L"/opt/tessel");
}

TEST(RegistrySettings, NumbersAreDecimalTextUnderTheDefaultKey) {
  SetRegistryAppKey(nullptr);
  ASSERT_EQ(WriteRegistryInt(L"n", 42), 1);
  EXPECT_EQ(Stored(L"Software\\Kivo3", L"n"), L"42");
  struct Case {
    const wchar_t* text;
    int value;
  } cases[] = {{L"12abc", 12}, {L"abc", 0}, {L"-7", -7}};
  for (const Case& c : cases) {
    ASSERT_EQ(WriteRegistryString(L"number", c.text), 1);
    int value = 99;
    EXPECT_EQ(ReadRegistryInt(L"number", &value), 1) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  int untouched = 99;
  EXPECT_EQ(ReadRegistryInt(L"absent", &untouched), 0);
  EXPECT_EQ(untouched, 99);
  EXPECT_EQ(DeleteRegistryValue(L"N"), 1);
  EXPECT_EQ(DeleteRegistryValue(L"n"), 0);
  EXPECT_EQ(WriteRegistryString(nullptr, L"x"), 0);
  EXPECT_EQ(WriteRegistryString(L"x", nullptr), 0);
  EXPECT_EQ(DeleteRegistryValue(nullptr), 0);
}

TEST(RegistrySettings, TextsUpTo129CharactersAreReadAndSurviveARestart) {
  SetRegistryAppKey(L"Tessel Test");
  ASSERT_EQ(WriteRegistryString(L"v129", std::wstring(129, L'x').c_str()), 1);
  ASSERT_EQ(WriteRegistryString(L"v130", std::wstring(130, L'x').c_str()), 1);
  wchar_t buffer[130];
  ASSERT_EQ(ReadRegistryString(L"v129", buffer), 1);
  EXPECT_EQ(std::wstring(buffer), std::wstring(129, L'x'));
  wcscpy(buffer, L"untouched");
  EXPECT_EQ(ReadRegistryString(L"v130", buffer), 0);
  EXPECT_STREQ(buffer, L"untouched");

  HANDLE probe = Platform::StartProcess(Platform::Utf8ToWide(TestEnv::TestBinDir() + "/Common/RegistrySettingsProbe"), {});
  ASSERT_NE(probe, nullptr);
  WaitForSingleObject(probe, INFINITE);
  DWORD code = 9;
  GetExitCodeProcess(probe, &code);
  CloseHandle(probe);
  EXPECT_EQ(code, 0u);
}

TEST(RegistrySettings, AutostartQuotesTheProgramPath) {
  ASSERT_EQ(SetAutoRun(L"Kivo", L"/opt/My Programs/Tessel"), 1);
  EXPECT_EQ(Stored(kRun, L"Kivo"), L"\"/opt/My Programs/Tessel\"");
  ASSERT_EQ(SetAutoRun(L"Kivo", L"\"/opt/Tessel\" -min"), 1);  // already quoted: as given
  EXPECT_EQ(Stored(kRun, L"Kivo"), L"\"/opt/Tessel\" -min");
  EXPECT_EQ(RemoveAutoRun(L"kivo"), 1);
  EXPECT_EQ(Stored(kRun, L"Kivo"), L"(missing)");
  EXPECT_EQ(RemoveAutoRun(L"Kivo"), 0);
  EXPECT_EQ(SetAutoRun(nullptr, L"/opt/Tessel"), 0);
}

}  // namespace

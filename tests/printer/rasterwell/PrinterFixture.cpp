#include "PrinterFixture.h"

#include <cstdlib>
#include <map>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/PrivateProfile.h"
#include "Platform/kernel/Processes.h"
#include "Platform/kernel/Sync.h"
#include "Platform/registry/Registry.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"

namespace {

std::map<HWND, std::vector<std::string>> g_received;

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return DefWindowProcW(window, message, wParam, lParam);
  const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  const char* text = static_cast<const char*>(copy->lpData);
  g_received[window].push_back(std::to_string(copy->dwData) + "|" + std::to_string(copy->cbData) + "|" +
                               std::string(text, copy->cbData ? copy->cbData - 1 : 0));
  return 1;
}

const wchar_t kBase[] = L"Software\\Norvik\\VANE-Printer\\";

int g_tests = 0;

}  // namespace

void PrinterFixture::SetUp() {
  folder_ = TestEnv::Root() + "/printer" + std::to_string(++g_tests);
  setenv("TESSEL_WINDOWS_DIR", WindowsFolder().c_str(), 1);
  setenv("TESSEL_SYSTEM_DIR", SystemFolder().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
  setenv("TESSEL_MACHINE_HIVE_DIR", (folder_ + "/machine").c_str(), 1);
  Platform::SystemFolder();  // made with the Windows folder
  TestEnv::WriteFile(IniPath(), "");
}

void PrinterFixture::TearDown() {
  for (HWND receiver : receivers_) DestroyWindow(receiver);
  for (const char* name : {"TESSEL_WINDOWS_DIR", "TESSEL_SYSTEM_DIR", "TESSEL_MACHINE_HIVE_DIR"}) unsetenv(name);
}

void PrinterFixture::SetIni(const std::wstring& key, const std::wstring& value, const std::wstring& section) {
  ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(),
                                         Platform::Utf8ToWide(IniPath()).c_str()));
}

void PrinterFixture::RemoveIni(const std::wstring& key, const std::wstring& section) {
  ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), key.c_str(), nullptr, Platform::Utf8ToWide(IniPath()).c_str()));
}

std::wstring PrinterFixture::Ini(const std::wstring& key, const std::wstring& section) {
  wchar_t buffer[1024];
  const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"<missing>", buffer, 1024,
                                                Platform::Utf8ToWide(IniPath()).c_str());
  return std::wstring(buffer, length);
}

void PrinterFixture::SetRegistry(bool machine, const std::wstring& section, const std::wstring& name,
                                 const std::wstring& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, (kBase + section).c_str(), 0, nullptr,
                            0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

std::wstring PrinterFixture::UserRegistry(const std::wstring& section, const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (kBase + section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return L"<missing>";
  }
  wchar_t text[1024] = L"<missing>";
  DWORD size = sizeof text;
  RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return text;
}

std::string PrinterFixture::SaveDump(const TestDump::Dump& dump, const std::string& name) {
  const std::string path = folder_ + "/jobs/" + name;
  dump.Save(path);
  return path;
}

HWND PrinterFixture::Receiver(const wchar_t* className, const wchar_t* title) {
  WNDCLASSEXW existing{};
  if (!GetClassInfoExW(nullptr, className, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &ReceiverProc;
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
  }
  HWND window = CreateWindowExW(0, className, title, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  receivers_.push_back(window);
  g_received[window].clear();
  return window;
}

std::vector<std::string> PrinterFixture::Received(HWND receiver) const {
  auto found = g_received.find(receiver);
  return found == g_received.end() ? std::vector<std::string>() : found->second;
}

TestDump::Dump PagesDump(int pages) {
  const int bytes = 2448 / 8;
  TestDump::Dump dump("PORT", "A004", 300);
  for (int page = 0; page < pages; ++page) {
    dump.Move(100 + 10 * page).Row(TestDump::InkRow(bytes, 8 * page, 8 * page + 40)).Rows(3, bytes, 0x81);
    dump.Move(50).Row(TestDump::InkRow(bytes, 0, 2448)).Page();
  }
  return dump;
}

unsigned RunServing(const std::wstring& program, const std::vector<std::wstring>& arguments) {
  HANDLE process = Platform::StartProcess(program, arguments);
  if (!process) return 99;
  while (WaitForSingleObject(process, 5) == WAIT_TIMEOUT) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  DWORD code = 98;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return code;
}

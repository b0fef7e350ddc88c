#include <gtest/gtest.h>

#include "Platform/kernel/Kernel.h"

namespace {

TEST(KernelModules, WindowsNamesMapToThisSystemsFileNames) {
  struct Case {
    const wchar_t* windows;
    const wchar_t* mapped;
  } cases[] = {
      {L"Tracewell.dll", L"libTracewell.so"},
      {L"ResDll.DLL", L"libResDll.so"},
      {L"Updrift.exe", L"Updrift"},
      {L"check_server.bat", L"check_server.sh"},
      {L"C:\\Program\\Leafpress.EXE", L"C:/Program/Leafpress"},
      {L"plug/kivoshare_draw.dll", L"plug/libkivoshare_draw.so"},
      {L"KivoApp.cfg", L"KivoApp.cfg"},
      {L"libm.so.6", L"libm.so.6"},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::MapModuleName(c.windows), c.mapped) << c.windows;
}

TEST(KernelModules, MissingLibraryAndExportGiveNull) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(L"NoSuchLibrary.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

  std::wstring probe = Platform::Utf8ToWide(KERNEL_TEST_DIR) + L"/KernelProbe.dll";
  HMODULE module = LoadLibraryW(probe.c_str());
  ASSERT_NE(module, nullptr);
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "ProbeAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(nullptr, "ProbeAnswer"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(KernelModules, ProgramFolderLookupAndOverride) {
  std::wstring real = Platform::ModuleFolder();
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(real.back(), L'/');
  Platform::SetModuleFolder(Platform::Utf8ToWide(KERNEL_TEST_DIR));
  HMODULE module = LoadLibraryW(L"KernelProbe.dll");  // found in the program folder
  EXPECT_NE(module, nullptr);
  if (module) FreeLibrary(module);
  wchar_t path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  EXPECT_EQ(std::wstring(path), Platform::Utf8ToWide(KERNEL_TEST_DIR) + L"/KernelTests");
  Platform::SetModuleFolder(L"");
  EXPECT_EQ(Platform::ModuleFolder(), real);
}

}  // namespace

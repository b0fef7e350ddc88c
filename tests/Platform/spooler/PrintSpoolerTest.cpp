#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Processes.h"
#include "Platform/kernel/Sync.h"
#include "Platform/spooler/Winspool.h"
#include "Platform/spooler/Winsvc.h"
#include "PrivateCupsd.h"
#include "support/TestSupport.h"

namespace {

std::wstring W(const std::string& text) { return Platform::Utf8ToWide(text); }

DWORD RunInstaller(const wchar_t* option) {
  HANDLE process = Platform::StartProcess(W(TestEnv::BinDir() + "/VaneInstaller"), {option});
  if (!process) return 99;
  WaitForSingleObject(process, INFINITE);
  DWORD code = 98;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return code;
}

class PrintSpooler : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TESSEL_SYSTEM_DIR", (TestEnv::Root() + "/system32").c_str(), 1);
    cupsd_ = std::make_unique<PrivateCupsd>(TestEnv::Root() + "/cups-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!cupsd_->Running()) GTEST_SKIP() << "No private cupsd here: " << cupsd_->Reason();
  }
  void TearDown() override {
    cupsd_.reset();
    Platform::SetModuleFolder(std::wstring());
  }
  std::unique_ptr<PrivateCupsd> cupsd_;
};

TEST_F(PrintSpooler, TheInstallerSetsUpTheQueueAndTakesItAway) {
  ASSERT_EQ(RunInstaller(L"-install"), 1u);  // the dialog's OK
  const std::string device = cupsd_->DeviceOf("VANE_Printer");
  EXPECT_EQ(device, "vane://" + TestEnv::BinDir() + "/") << cupsd_->ErrorLog().substr(0, 3000);
  EXPECT_TRUE(TestEnv::FileExists(cupsd_->PpdFolder() + "/VANE_Printer.ppd"));
  struct stat st {};
  ASSERT_EQ(stat((cupsd_->BackendFolder() + "/vane").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
  EXPECT_TRUE(TestEnv::FileExists(TestEnv::Root() + "/system32/vane"));

  ASSERT_EQ(RunInstaller(L"-uninstall"), 1u);
  EXPECT_EQ(cupsd_->DeviceOf("VANE_Printer"), "");
  EXPECT_FALSE(TestEnv::FileExists(cupsd_->PpdFolder() + "/VANE_Printer.ppd"));
  EXPECT_FALSE(TestEnv::FileExists(cupsd_->BackendFolder() + "/vane"));
  EXPECT_FALSE(TestEnv::FileExists(TestEnv::Root() + "/system32/vane"));
}

TEST_F(PrintSpooler, CallsAnswerWhatTheSpoolerHas) {
  const std::string program = TestEnv::Root() + "/program/";
  TestEnv::WriteFile(program + "vane", TestEnv::ReadFile(TestEnv::BinDir() + "/vane"));
  Platform::SetModuleFolder(W(program));
  std::wstring name = L"VANE Port Monitor", environment = L"Windows x64", library = L"vane";
  MONITOR_INFO_2W monitor{&name[0], &environment[0], &library[0]};
  ASSERT_TRUE(AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor)));
  EXPECT_FALSE(AddMonitorW(nullptr, 2, reinterpret_cast<LPBYTE>(&monitor)));
  EXPECT_EQ(GetLastError(), ERROR_PRINT_MONITOR_ALREADY_INSTALLED);

  BYTE folder[520];
  DWORD needed = 0;
  ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, &environment[0], 1, folder, sizeof folder, &needed));
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, &environment[0], 1, folder, 4, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  const std::string drivers = Platform::WideToUtf8(reinterpret_cast<const wchar_t*>(folder));
  std::wstring driverName = L"VANE Printer Driver", ppd = L"vane.ppd", raw = L"RAW";
  std::wstring dependents(L"unires.dll\0\0", 12);
  DRIVER_INFO_3W driver{3, &driverName[0], &environment[0], nullptr, &ppd[0], nullptr, nullptr, &dependents[0],
                        nullptr, &raw[0]};
  EXPECT_FALSE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);  // no PPD in the driver folder yet
  TestEnv::WriteFile(drivers + "/vane.ppd", TestEnv::ReadFile(TestEnv::BinDir() + "/vane.ppd"));
  ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
  EXPECT_FALSE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

  std::wstring printerName = L"Class Printer", port = L"NOPE:", unknown = L"No Driver";
  PRINTER_INFO_2W printer{};
  printer.pPrinterName = &printerName[0];
  printer.pPortName = &port[0];
  printer.pDriverName = &driverName[0];
  EXPECT_EQ(AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PORT);
  port = L"VANE:";
  printer.pPortName = &port[0];
  printer.pDriverName = &unknown[0];
  EXPECT_EQ(AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTER_DRIVER);
  printer.pDriverName = &driverName[0];
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
  ASSERT_NE(added, nullptr) << cupsd_->ErrorLog().substr(0, 3000);
  ClosePrinter(added);
  EXPECT_EQ(cupsd_->DeviceOf("Class_Printer"), "vane://" + program);
  EXPECT_EQ(AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

  EXPECT_FALSE(DeletePrinterDriverW(nullptr, &environment[0], &driverName[0]));
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_DRIVER_IN_USE);
  EXPECT_FALSE(DeleteMonitorW(nullptr, &environment[0], &name[0]));
  EXPECT_EQ(GetLastError(), ERROR_PRINT_MONITOR_IN_USE);
  HANDLE opened = nullptr;
  std::wstring missing = L"Missing";
  EXPECT_FALSE(OpenPrinterW(&missing[0], &opened, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  ASSERT_TRUE(OpenPrinterW(&printerName[0], &opened, nullptr));
  EXPECT_TRUE(DeletePrinter(opened));
  ClosePrinter(opened);
  EXPECT_EQ(cupsd_->DeviceOf("Class_Printer"), "");

  EXPECT_TRUE(DeletePrinterDriverW(nullptr, &environment[0], &driverName[0]));
  EXPECT_FALSE(DeletePrinterDriverW(nullptr, &environment[0], &driverName[0]));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTER_DRIVER);
  EXPECT_TRUE(DeleteMonitorW(nullptr, &environment[0], &name[0]));
  EXPECT_FALSE(DeleteMonitorW(nullptr, &environment[0], &name[0]));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINT_MONITOR);
}

TEST_F(PrintSpooler, TheServiceStopsAndStartsTheServer) {
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE service = OpenServiceW(manager, L"Spooler", SERVICE_ALL_ACCESS);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(OpenServiceW(manager, L"Fax", SERVICE_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
  SERVICE_STATUS status{};
  ASSERT_TRUE(QueryServiceStatus(service, &status));
  EXPECT_EQ(status.dwCurrentState, SERVICE_RUNNING);
  EXPECT_FALSE(StartServiceW(service, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_ALREADY_RUNNING);
  ASSERT_TRUE(ControlService(service, SERVICE_CONTROL_STOP, &status));
  EXPECT_TRUE(status.dwCurrentState == SERVICE_STOP_PENDING || status.dwCurrentState == SERVICE_STOPPED);
  if (status.dwCurrentState == SERVICE_STOP_PENDING) {
    EXPECT_GT(status.dwWaitHint, 0u);
  }
  ASSERT_TRUE(TestEnv::WaitFor([&] { return QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_STOPPED; }));
  EXPECT_FALSE(ControlService(service, SERVICE_CONTROL_STOP, &status));
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_NOT_ACTIVE);
  ASSERT_TRUE(StartServiceW(service, 0, nullptr));
  EXPECT_TRUE(TestEnv::WaitFor([&] { return QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_RUNNING; }));
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
}

}  // namespace

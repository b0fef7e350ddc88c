#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <thread>

#include "InstallerFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/spooler/Winsvc.h"
#include "Platform/user/Dialogs.h"
#include "Platform/user/User.h"
#include "printer/installer/MainDlg.h"
#include "printer/installer/Spooler.h"
#include "printer/installer/VanePrinter.h"
#include "printer/installer/VaneSetup.h"
#include "support/TestSupport.h"

namespace {

using Calls = std::vector<std::string>;

const char kDependents[] = "unires.dll,stdNames.gpd,vane150.gpd,vanepntui.ini,vanepntui.DLL";

Calls Removal() {
  return {"OpenPrinter VANE Printer", "DeletePrinter VANE Printer",
          "DeletePrinterDriver Windows x64|VANE Printer Driver", "EnumMonitors", "EnumMonitors",
          "DeleteMonitor Windows x64|VANE Port Monitor"};
}

Calls Installation(const std::string& library = "vane", const std::string& dataFile = "vane.ppd") {
  return {"AddMonitor VANE Port Monitor|Windows x64|" + library,
          "AddPrinterDriver 3|VANE Printer Driver|Windows x64|UNIDRV.DLL|" + dataFile + "|UNIDRVUI.DLL|" + kDependents +
              "|RAW",
          "AddPrinter VANE Printer|VANE:|VANE Printer Driver|winprint|RAW|64|1"};
}

// A removal that finds nothing installed. The monitors are listed twice: for the size of their
// list, then for the list.
Calls NothingToRemove() {
  return {"OpenPrinter VANE Printer", "DeletePrinterDriver Windows x64|VANE Printer Driver", "EnumMonitors",
          "EnumMonitors"};
}

Calls Joined(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class PrinterInstaller : public InstallerFixture {
 protected:
  bool Run(const wchar_t* commandLine) {
    CVaneSetup setup(status_);
    return setup.RunSetupCommand(commandLine);
  }
};

TEST_F(PrinterInstaller, InstallThenUninstallInTheSpoolersOrder) {
  Describe(DriverElement());
  // Through the program and its dialog, which does the work on its first tick and closes.
  RunningClock clock;
  int shown = 0;
  Platform::ScopedDialogHook hook([&](const Platform::DialogRequest& request) {
    ++shown;
    while (IsWindowVisible(request.dialog)) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    return INT_PTR{IDOK};
  });
  EXPECT_EQ(RunVaneInstaller(L"-INSTALL -uninstall"), IDOK);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(spooler_->PrintCalls(), Joined({{"GetPrinterDriverDirectory Windows x64"}, NothingToRemove(),
                                            Installation(), Removal()}));
  // The spooler is stopped around the copies and deletions and runs at the end.
  const Calls& all = spooler_->calls;
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all.front(), "StartService Spooler");
  EXPECT_EQ(all.back(), "StartService Spooler");
  EXPECT_TRUE(spooler_->printers.empty() && spooler_->drivers.empty() && spooler_->monitors.empty());
  EXPECT_FALSE(TestEnv::FileExists(SystemFolder() + "/vane"));
  EXPECT_EQ(RunVaneInstaller(L"  "), 0);  // nothing asked: no window
  EXPECT_EQ(shown, 1);
}

TEST_F(PrinterInstaller, InstallCopiesTheFilesAndRegistersThem) {
  Describe(DriverElement());
  ASSERT_TRUE(Run(L"-install"));
  EXPECT_EQ(TestEnv::ReadFile(SystemFolder() + "/vane"), "backend");
  EXPECT_TRUE(TestEnv::FileExists(DriverFolder() + "/vane.ppd"));
  EXPECT_EQ(spooler_->printers, std::set<std::wstring>{L"VANE Printer"});
  EXPECT_TRUE(status_.Shows(L"Copy Driver File : vane.ppd"));
  EXPECT_TRUE(status_.Shows(L"Driver Path : " + Platform::Utf8ToWide(DriverFolder()) + L"..."));
  EXPECT_TRUE(status_.Shows(L"VanePrinter is installed."));

  // Installing again removes the old installation first.
  spooler_->calls.clear();
  ASSERT_TRUE(Run(L"-install"));
  EXPECT_EQ(spooler_->PrintCalls(), Joined({{"GetPrinterDriverDirectory Windows x64"}, Removal(), Installation()}));
}

TEST_F(PrinterInstaller, DriversThatCannotBeLoadedAreSkipped) {
  Describe(DriverElement("tp=\"0\" msgrid=\"VANE\"") + DriverElement("tp=\"1\" msgrid=\"\"") +
           DriverElement("tp=\"2\" msgrid=\"VANE\"", "<File name=\"gone\" tp=\"monitor_dll\" src=\"%PATH%/\" dst=\"%SYSTEM%/\"/>"));
  ASSERT_TRUE(Run(L"-install"));
  EXPECT_EQ(spooler_->PrintCalls(), Calls{"GetPrinterDriverDirectory Windows x64"});
}

TEST_F(PrinterInstaller, MissingSourcesAndTypesLeaveTheirPlacesEmpty) {
  // No monitor program and no data file among the files whose sources exist.
  Describe(DriverElement("tp=\"3\" msgrid=\"VANE\"",
                         "<File name=\"gone\" tp=\"monitor_dll\" src=\"%PATH%/\" dst=\"%SYSTEM%/\"/>"
                         "<File name=\"vane.ppd\" tp=\"other\" src=\"%PATH%/\" dst=\"%DRIVER%/\"/>"));
  ASSERT_TRUE(Run(L"-install"));
  const Calls calls = spooler_->PrintCalls();
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[5], "AddMonitor VANE Port Monitor|Windows x64|");
  EXPECT_EQ(calls[6],
            "AddPrinterDriver 3|VANE Printer Driver|Windows x64|UNIDRV.DLL||UNIDRVUI.DLL|"
            "unires.dll,stdNames.gpd,svane150.gpd,svanepntui.ini,svanepntui.DLL|RAW");
  EXPECT_FALSE(TestEnv::FileExists(SystemFolder() + "/gone"));
  EXPECT_FALSE(status_.Shows(L"Reload Driver File : gone"));
  EXPECT_TRUE(status_.Shows(L"Reload Driver File : vane.ppd"));
}

TEST_F(PrinterInstaller, DependentFilesAreDoubleNulLists) {
  TiXmlDocument document;
  document.Parse(DriverElement("tp=\"3\" msgrid=\"VANE\"").c_str());
  CVaneSetup setup(status_);
  ASSERT_TRUE(setup.AnalyzeEnvironment());
  CVanePrinter third(setup.Environment(), status_);
  ASSERT_TRUE(third.Load(*document.RootElement()));
  EXPECT_EQ(third.DependentFiles(),
            std::wstring(L"unires.dll\0stdNames.gpd\0svane150.gpd\0svanepntui.ini\0svanepntui.DLL\0\0", 68));
  for (int kind : {1, 3}) {
    Describe(DriverElement("tp=\"" + std::to_string(kind) + "\" msgrid=\"VANE\""));
    SpoolerStandIn& spooler = *spooler_;
    ASSERT_TRUE(Run(L"-install"));
    const std::vector<std::wstring>& files = spooler.driverRecords[L"VANE Printer Driver"].dependentFiles;
    const std::wstring gpd = kind == 3 ? L"svane150.gpd" : L"vane150.gpd";
    EXPECT_EQ(files, (std::vector<std::wstring>{L"unires.dll", L"stdNames.gpd", gpd,
                                                 kind == 3 ? L"svanepntui.ini" : L"vanepntui.ini",
                                                 kind == 3 ? L"svanepntui.DLL" : L"vanepntui.DLL"}));
    Run(L"-uninstall");
  }
}

TEST_F(PrinterInstaller, ExistingRegistrationsCountAsDoneAndMissingOnesAsRemoved) {
  Describe(DriverElement());
  spooler_->errors = {{"AddMonitor", 3006}, {"AddPrinterDriver", 183}, {"AddPrinter", 183}};
  ASSERT_TRUE(Run(L"-install"));
  EXPECT_EQ(spooler_->PrintCalls(), Joined({{"GetPrinterDriverDirectory Windows x64"}, NothingToRemove(),
                                            Installation()}));
  EXPECT_TRUE(status_.Shows(L"VanePrinter is installed."));
  for (const std::wstring& line : status_.lines) {
    EXPECT_EQ(line.find(L"DeleteVane"), std::wstring::npos) << Platform::WideToUtf8(line);  // 1801 and 1797 said nothing
  }

  // Other errors are said, and stop the installation at that step.
  status_.lines.clear();
  spooler_->errors = {{"AddPrinterDriver", ERROR_ACCESS_DENIED}, {"DeletePrinterDriver", ERROR_ACCESS_DENIED}};
  spooler_->calls.clear();
  ASSERT_TRUE(Run(L"-install"));
  EXPECT_TRUE(status_.Shows(L"DeleteVanePrinterDriver : " + SystemMessage(ERROR_ACCESS_DENIED)));
  EXPECT_TRUE(status_.Shows(L"AddVanePrinterDriver : " + SystemMessage(ERROR_ACCESS_DENIED)));
  EXPECT_TRUE(status_.Shows(L"VanePrinter is not installed."));
  EXPECT_EQ(spooler_->PrintCalls().back().rfind("AddPrinterDriver", 0), 0u);
}

TEST_F(PrinterInstaller, FileNamesAndTargetsOutsideTheFoldersAreRefused) {
  Source("common.ini");
  TestEnv::WriteFile(Folder() + "/x", "outside");
  Describe("<Files folder=\"Common\">"
           "<File name=\"../x\" src=\"%PATH%/\" dst=\"%SYSTEM%/\"/>"
           "<File name=\"sub/x\" src=\"%PATH%/\" dst=\"%SYSTEM%/\"/>"
           "<File name=\"common.ini\" src=\"%PATH%/\" dst=\"%SYSTEM%/../../\"/>"
           "<File name=\"common.ini\" src=\"%PATH%/\" dst=\"%WINDOWS%/\"/>"
           "<File name=\"common.ini\" src=\"%PATH%/\" dst=\"%APPDATA%\"/>"
           "</Files>" +
           DriverElement("tp=\"1\" msgrid=\"VANE\"",
                         "<File name=\"..\" tp=\"monitor_dll\" src=\"%PATH%/\" dst=\"%SYSTEM%/\"/>"
                         "<File name=\"vane.ppd\" tp=\"printer_gpd\" src=\"%PATH%/\" dst=\"/tmp/\"/>"
                         "<File name=\"vane\" tp=\"monitor_dll\" src=\"%PATH%/\" dst=\"%SYSTEM%/\"/>"));
  ASSERT_TRUE(Run(L"-install"));
  EXPECT_TRUE(status_.Shows(L"Refused File Name : ../x"));
  EXPECT_TRUE(status_.Shows(L"Refused File Name : sub/x"));
  EXPECT_TRUE(status_.Shows(L"Refused File Name : .."));
  EXPECT_TRUE(status_.Shows(L"Refused Target Folder : /tmp/"));
  EXPECT_TRUE(status_.Shows(L"Copy Common File : common.ini"));
  EXPECT_TRUE(TestEnv::FileExists(AppDataFolder() + "common.ini"));
  EXPECT_FALSE(TestEnv::FileExists(Folder() + "/windows/common.ini"));
  EXPECT_FALSE(TestEnv::FileExists(Folder() + "/common.ini"));
  EXPECT_FALSE(TestEnv::FileExists(SystemFolder() + "/x"));
  EXPECT_EQ(TestEnv::ReadFile(Folder() + "/x"), "outside");
  EXPECT_EQ(spooler_->PrintCalls()[5], "AddMonitor VANE Port Monitor|Windows x64|vane");
  EXPECT_EQ(spooler_->PrintCalls()[6].find("|vane.ppd|"), std::string::npos);
}

TEST_F(PrinterInstaller, ADescriptionIsReadOnlyFromTheInstallersFolder) {
  TestEnv::WriteFile(Folder() + "/Default.xml", "<VanePrinter>" + DriverElement() + "</VanePrinter>");
  EXPECT_FALSE(Run(L"-install"));  // none beside the program
  TestEnv::WriteFile(ProgramFolder() + "Default.xml", "<VanePrinter><unclosed></VanePrinter>");
  EXPECT_FALSE(Run(L"-install"));
  EXPECT_TRUE(spooler_->PrintCalls().empty());
}

TEST_F(PrinterInstaller, APendingStopIsWaitedForThroughItsWaitHint) {
  Platform::ManualClock clock;
  Platform::ScopedClock scoped(clock);
  const auto runStop = [&](uint64_t stopsAfterMs) {
    spooler_->Restart();
    spooler_->stopping = [stopsAfterMs](uint64_t since) {
      if (since >= stopsAfterMs) return Platform::ServiceState{SERVICE_STOPPED, 0, 0, 0};
      return Platform::ServiceState{SERVICE_STOP_PENDING, 1, 30000, 0};  // the check point stays
    };
    const uint64_t start = clock.NowMs();
    std::atomic<DWORD> result{99};
    std::thread stopper([&] { result = StopSpooler(); });
    // Half a second of the clock whenever the stop waits, and time for it to look again.
    while (result == 99) {
      if (clock.TimedWaiters() > 0) clock.Advance(500);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stopper.join();
    return std::make_pair(result.load(), clock.NowMs() - start);
  };
  const auto slow = runStop(20000);
  EXPECT_EQ(slow.first, 0u);  // well within its 30 s
  EXPECT_GE(slow.second, 20000u);
  const auto stuck = runStop(60000);
  EXPECT_EQ(stuck.first, ERROR_TIMEOUT);
  EXPECT_GE(stuck.second, 30000u);
  EXPECT_LT(stuck.second, 40000u);

  // Dependent services are stopped first.
  spooler_->calls.clear();
  spooler_->dependents = {L"Fax"};
  spooler_->stopping = nullptr;
  spooler_->Restart();
  EXPECT_EQ(StopSpooler(), 0u);
  EXPECT_EQ(spooler_->calls, (Calls{"StopService Fax", "StopService Spooler"}));
  EXPECT_EQ(StartSpooler(), 0u);
  EXPECT_EQ(StartSpooler(), 0u);  // running already
}

}  // namespace

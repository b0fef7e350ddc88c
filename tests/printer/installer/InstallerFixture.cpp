#include "InstallerFixture.h"

#include <cstdlib>
#include <thread>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "support/TestSupport.h"

namespace {
int g_tests = 0;
}

bool RecordedStatus::Shows(const std::wstring& line) const {
  for (const std::wstring& shown : lines) {
    if (shown == line) return true;
  }
  return false;
}

RunningClock::RunningClock() : scoped_(clock_), thread_([this] {
  while (running_) {
    clock_.Advance(10);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}) {}

RunningClock::~RunningClock() {
  running_ = false;
  thread_.join();
}

void InstallerFixture::SetUp() {
  folder_ = TestEnv::Root() + "/installer" + std::to_string(++g_tests);
  setenv("TESSEL_WINDOWS_DIR", (folder_ + "/windows").c_str(), 1);
  setenv("TESSEL_SYSTEM_DIR", SystemFolder().c_str(), 1);
  setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
  Platform::SystemFolder();
  TestEnv::WriteFile(DriverFolder() + "/.keep", "");
  Platform::SetModuleFolder(Platform::Utf8ToWide(ProgramFolder()));
  spooler_ = std::make_shared<SpoolerStandIn>();
  spooler_->driverFolder = Platform::Utf8ToWide(DriverFolder());
  Platform::SetPrintSystem(spooler_);
  Source("vane", "backend");
  Source("vane.ppd", "*PPD-Adobe: \"4.3\"\n");
}

void InstallerFixture::TearDown() {
  Platform::SetPrintSystem(nullptr);
  Platform::SetModuleFolder(std::wstring());
  unsetenv("TESSEL_WINDOWS_DIR");
  unsetenv("TESSEL_SYSTEM_DIR");
}

void InstallerFixture::Describe(const std::string& elements) {
  TestEnv::WriteFile(ProgramFolder() + "Default.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VanePrinter>" + elements + "</VanePrinter>\n");
}

void InstallerFixture::Source(const std::string& name, const std::string& contents) {
  TestEnv::WriteFile(ProgramFolder() + name, contents);
}

std::string DriverElement(const std::string& attributes, const std::string& files) {
  return "<Printer folder=\"Driver\" " + attributes +
         " driver-name=\"VANE Printer Driver\" printer-name=\"VANE Printer\" monitor-name=\"VANE Port Monitor\""
         " port-name=\"VANE:\">" +
         files + "</Printer>";
}

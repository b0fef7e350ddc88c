#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Common/Adapters.h"
#include "Platform/kernel/Kernel.h"
#include "support/TestSupport.h"

namespace {

struct ProgramFolder {
  explicit ProgramFolder(const std::string& folder) { Platform::SetModuleFolder(Platform::Utf8ToWide(folder)); }
  ~ProgramFolder() { Platform::SetModuleFolder(L""); }
};

TEST(Adapters, TheFirstEthernetAdapterIsTheOneFound) {
  ProgramFolder folder(TestEnv::TestBinDir() + "/Common/fakeiphlp/");
  BYTE address[8] = {0};
  ASSERT_EQ(GetEthernetMacAddress(address), 1);
  const std::vector<BYTE> expected = {0x02, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71};
  EXPECT_EQ(std::vector<BYTE>(address, address + 8), expected);
  EXPECT_EQ(GetEthernetMacText(), L"02-1b-2c-3d-4e-5f");
  // Up, Ethernet and with an address: the fourth of the list.
  EXPECT_EQ(GetActiveEthernetMacText(), L"0a-0b-0c-0d-0e-0f");
}

TEST(Adapters, NoLibraryMeansNoAdapter) {
  ProgramFolder folder(TestEnv::Root() + "/");
  CIphlpDll library;
  if (library.IsLoaded()) GTEST_SKIP() << "the system has a library of that name";
  BYTE address[8] = {0};
  EXPECT_EQ(GetEthernetMacAddress(address), 0);
  EXPECT_EQ(GetEthernetMacText(), L"");
  EXPECT_EQ(GetActiveEthernetMacText(), L"");
  ULONG size = 0;
  EXPECT_EQ(library.GetAdaptersInfo(nullptr, &size), ERROR_NOT_SUPPORTED);
}

TEST(Adapters, TheSystemsInterfaces) {
  ProgramFolder folder(TestEnv::BinDir() + "/");
  CIphlpDll library;
  ASSERT_EQ(library.IsLoaded(), 1);
  ULONG size = 0;
  ASSERT_EQ(library.GetAdaptersAddresses(nullptr, &size), ERROR_BUFFER_OVERFLOW);
  std::vector<unsigned char> buffer(size);
  ASSERT_EQ(library.GetAdaptersAddresses(reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size), 0u);
  bool loopback = false;
  for (auto* a = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()); a; a = a->Next) {
    if (std::string(a->AdapterName) != "lo") continue;
    loopback = true;
    EXPECT_EQ(a->IfType, static_cast<DWORD>(IF_TYPE_SOFTWARE_LOOPBACK));
    EXPECT_STREQ(a->FriendlyName, L"lo");
    EXPECT_EQ(a->OperStatus, IfOperStatusUp);
  }
  EXPECT_TRUE(loopback);
  // The loopback adapter is never the Ethernet adapter; whatever else the machine has, the text
  // is empty or six hexadecimal pairs.
  const std::string text = Platform::WideToUtf8(GetEthernetMacText());
  EXPECT_TRUE(text.empty() || std::regex_match(text, std::regex("([0-9a-f]{2}-){5}[0-9a-f]{2}"))) << text;
}

}  // namespace

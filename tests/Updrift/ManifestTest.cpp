// The server list and the manifest: where they may come from, what is read of them, where their
// files may land, and their signatures.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <string>

#include "Common/Base64.h"
#include "UpdaterFixture.h"
#include "Updrift/ServerList.h"
#include "Updrift/Signature.h"
#include "Updrift/TargetPath.h"
#include "Updrift/UpdateAddress.h"
#include "support/TestSupport.h"

namespace {

using namespace UpdaterTest;
using Updrift::CUpdriftServer;
using Updrift::ListLoad;
using Signing = TestServers::UpdateServer::Signing;

TEST(UpdateManifest, ServerListAddressesAreHttpsOnTheInstalledHostOnly) {
  const wchar_t* configured = L"https://Update.Example:8443/list.xml?uid=%uid%";
  struct Case {
    const wchar_t* address;
    bool taken;
  } cases[] = {
      {L"https://update.example:8443/list.xml?uid=7&tid=1", true},
      {L"HTTPS://UPDATE.EXAMPLE:8443/other.xml", true},
      {L"http://update.example:8443/list.xml", false},
      {L"https://update.example/list.xml", false},
      {L"https://update.example:9443/list.xml", false},
      {L"https://other.example:8443/list.xml", false},
      {L"https://update.example:8443@other.example/list.xml", false},
      {L"https://update.example.other.example:8443/list.xml", false},
      {L"ftp://update.example:8443/list.xml", false},
      {L"abc", false},
      {L"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Updrift::OnConfiguredHost(c.address, configured), c.taken) << N(c.address);
  EXPECT_TRUE(Updrift::OnConfiguredHost(L"https://h:443/a", L"https://h/b"));  // the default port is 443
  EXPECT_FALSE(Updrift::OnConfiguredHost(L"https://h/a", L""));  // nothing installed, nothing taken
  EXPECT_EQ(Updrift::SignatureAddress(L"https://h/u/Update.xml"), L"https://h/u/Update.xml.sig");
  EXPECT_EQ(Updrift::SignatureAddress(L"https://h/list.xml?uid=7"), L"https://h/list.xml.sig?uid=7");
  EXPECT_EQ(Updrift::AddressFileName(L"https://h/u/bin/a.dll.z?tid=5"), L"a.dll.z");
  EXPECT_EQ(Updrift::AddressFileName(L"https://h/u/bin\\a.dll"), L"a.dll");
  EXPECT_EQ(Updrift::AddressFileName(L"https://h/u/"), L"");
}

TEST(UpdateManifest, TargetsStayInsideTheInstallation) {
  const std::wstring install = L"/opt/Quarne/";
  struct Case {
    const wchar_t* folder;
    const wchar_t* name;
    const wchar_t* target;  // null: refused
  } cases[] = {
      {L"", L"a.dll", L"/opt/Quarne/a.dll"},
      {L"bin\\", L"a.dll", L"/opt/Quarne/bin/a.dll"},
      {L"bin\\plugins", L"b.so", L"/opt/Quarne/bin/plugins/b.so"},
      {L".\\Tessel\\.\\", L"Tessel", L"/opt/Quarne/Tessel/Tessel"},
      {L"..\\", L"x", nullptr},
      {L"bin\\..\\..\\etc\\", L"x", nullptr},
      {L"\\etc\\", L"x", nullptr},
      {L"/etc/", L"x", nullptr},
      {L"C:\\Windows\\", L"x", nullptr},
      {L"bin\\", L"", nullptr},
      {L"bin\\", L"..", nullptr},
      {L"bin\\", L"a/b", nullptr},
      {L"bin\\", L"a\\b", nullptr},
      {L"bin\\", L"a\nb", nullptr},
  };
  for (const Case& c : cases) {
    std::wstring target;
    EXPECT_EQ(Updrift::TargetPath(install, c.folder, c.name, target), c.target != nullptr) << N(c.folder) << N(c.name);
    if (c.target) {
      EXPECT_EQ(target, c.target);
    }
  }
  EXPECT_TRUE(Updrift::IsPlainName(L"a.dll.z"));
  EXPECT_FALSE(Updrift::IsPlainName(L"."));
}

// Both key forms an installation may hold; anything else verifies nothing.
TEST(UpdateManifest, SignaturesVerifyOnlyWithTheInstalledKey) {
  TestServers::UpdateServer signer(TestEnv::Root() + "/certificates");
  TestServers::UpdateServer other(TestEnv::Root() + "/certificates-2");
  const std::string text = "<Update/>";
  const std::string signature = signer.Sign(text);
  const std::wstring key = W(signer.PublicKey());
  EXPECT_TRUE(Updrift::VerifySignature(text, signature, key));
  EXPECT_FALSE(Updrift::VerifySignature(text + " ", signature, key));
  EXPECT_FALSE(Updrift::VerifySignature(text, signature.substr(1), key));
  EXPECT_FALSE(Updrift::VerifySignature(text, signature, W(other.PublicKey())));
  EXPECT_FALSE(Updrift::VerifySignature(text, signature, L""));
  EXPECT_FALSE(Updrift::VerifySignature(text, signature, L"not a key"));
  // The same key as an OpenSSL public key file's body holds it.
  std::string raw;
  Base64Decode(signer.PublicKey(), raw);
  EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                               reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
  unsigned char* der = nullptr;
  const int length = i2d_PUBKEY(pkey, &der);
  std::string encoded;
  Base64Encode(der, static_cast<size_t>(length), encoded);
  OPENSSL_free(der);
  EVP_PKEY_free(pkey);
  EXPECT_TRUE(Updrift::VerifySignature(text, signature, W(encoded)));
}

using UpdateManifestServerList = Installation;

// The servers are the first "Server" element and every element after it, whatever its name.
TEST_F(UpdateManifestServerList, ElementsFromTheFirstServerOnAreServers) {
  server_->PutServerList("/list.xml", {{"x", "", "https://skipped/", "Mirror"},
                                       {"https://h/setup", "0123456789abcdef0123456789abcdef", "", "Server"},
                                       {"", "", "https://h/update/", "Backup"}});
  std::vector<std::shared_ptr<CUpdriftServer>> servers;
  ASSERT_EQ(Updrift::LoadServerList(W(server_->Url("/list.xml")), nullptr, settings_, false, servers), ListLoad::kLoaded);
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(servers[0]->InstallAddress(), L"https://h/setup");
  EXPECT_EQ(servers[0]->UpdateFolder(), L"");
  EXPECT_EQ(servers[1]->UpdateFolder(), L"https://h/update/");
  // The address arrives in lower case; the list is served there.
  EXPECT_EQ(server_->RequestsOf("/list.xml"), 1);
}

// Nothing is asked of a host other than the installation's, nor over plain http.
TEST_F(UpdateManifestServerList, OtherHostsAndPlainHttpAreNotAsked) {
  server_->PutServerList("/list.xml", {{"", "", server_->Url("/update/")}});
  const std::string port = std::to_string(std::stoi(server_->Url("/").substr(std::string("https://127.0.0.1:").size())));
  std::vector<std::shared_ptr<CUpdriftServer>> servers;
  for (const std::string& address : {"https://localhost:" + port + "/list.xml", "http://127.0.0.1:" + port + "/list.xml",
                                     std::string()}) {
    EXPECT_EQ(Updrift::LoadServerList(W(address), nullptr, settings_, false, servers), ListLoad::kNoServers) << address;
  }
  WriteConfig("", server_->PublicKey());  // an installation that names no server takes none
  EXPECT_EQ(Updrift::LoadServerList(W(server_->Url("/list.xml")), nullptr, settings_, false, servers),
            ListLoad::kNoServers);
  EXPECT_TRUE(server_->Requests().empty());
  EXPECT_TRUE(servers.empty());
}

// A list that names an installer vouches for code the updater runs: it needs its signature.
TEST_F(UpdateManifestServerList, AListForAnInstallerMustBeSigned) {
  std::vector<std::shared_ptr<CUpdriftServer>> servers;
  for (Signing signing : {Signing::kUnsigned, Signing::kBadSignature}) {
    server_->PutServerList("/list.xml", {{"https://h/setup", "00", ""}}, signing);
    EXPECT_EQ(Updrift::LoadServerList(W(server_->Url("/list.xml")), nullptr, settings_, true, servers), ListLoad::kUnsigned);
    EXPECT_EQ(Updrift::LoadServerList(W(server_->Url("/list.xml")), nullptr, settings_, false, servers), ListLoad::kLoaded);
  }
  server_->PutServerList("/list.xml", {{"https://h/setup", "00", ""}});
  servers.clear();
  EXPECT_EQ(Updrift::LoadServerList(W(server_->Url("/list.xml")), nullptr, settings_, true, servers), ListLoad::kLoaded);
  TestEnv::WriteFile(TestEnv::Root() + "/not-xml", "");
  server_->PutDocument("/list.xml", "no xml here");
  EXPECT_EQ(Updrift::LoadServerList(W(server_->Url("/list.xml")), nullptr, settings_, false, servers), ListLoad::kNoServers);
}

using UpdateManifestEntries = Installation;

TEST_F(UpdateManifestEntries, OutdatedEntriesAreKeptAndNoFolderIsMadeYet) {
  Publish({{"bin/a.dll", "new a"}, {"b.txt", "same b"}, {"bin/sub/c.so", "new c"}});
  TestEnv::WriteFile(Installed("b.txt"), "same b");
  auto server = Server(nullptr);
  ASSERT_EQ(server->LoadManifest(W(server_->Url("/update/Update.xml"))), CUpdriftServer::ManifestLoad::kLoaded);
  ASSERT_EQ(server->Files().size(), 2u);
  EXPECT_EQ(N(server->Files()[0]->TargetPath()), Installed("bin/a.dll"));
  EXPECT_EQ(N(server->Files()[0]->StagedPath()), Staged("a.dll"));
  EXPECT_EQ(N(server->Files()[0]->DownloadPath()), Downloaded("a.dll.z"));
  EXPECT_EQ(N(server->Files()[1]->TargetPath()), Installed("bin/sub/c.so"));
  EXPECT_FALSE(std::filesystem::exists(Installed("bin")));  // made only when an update is applied

  TestEnv::WriteFile(Installed("bin/a.dll"), "new a");
  TestEnv::WriteFile(Installed("bin/sub/c.so"), "new c");
  EXPECT_EQ(server->LoadManifest(W(server_->Url("/update/Update.xml"))), CUpdriftServer::ManifestLoad::kNothingToDo);
}

// One entry that would land outside the installation makes the whole manifest unreadable.
TEST_F(UpdateManifestEntries, AnEntryOutsideTheInstallationRefusesTheManifest) {
  for (const char* entry : {"<file url=\"a.z\" md5=\"00\" c_path=\"..\\\" c_fn=\"x\"/>",
                            "<file url=\"a.z\" md5=\"00\" c_path=\"/\" c_fn=\"x\"/>",
                            "<file url=\"a.z\" md5=\"00\" c_path=\"\" c_fn=\"../x\"/>",
                            "<file url=\"..\" md5=\"00\" c_path=\"\" c_fn=\"x\"/>"}) {
    server_->PutDocument("/update/Update.xml",
                         std::string("<Update><file url=\"good.z\" md5=\"00\" c_path=\"\" c_fn=\"good\"/>") + entry +
                             "</Update>");
    auto server = Server(nullptr);
    EXPECT_EQ(server->LoadManifest(W(server_->Url("/update/Update.xml"))), CUpdriftServer::ManifestLoad::kNothingToDo)
        << entry;
    EXPECT_TRUE(server->Files().empty()) << entry;
  }
}

TEST_F(UpdateManifestEntries, AManifestCountsOnlyWithItsSignatureByTheInstalledKey) {
  for (Signing signing : {Signing::kUnsigned, Signing::kBadSignature}) {
    Publish({{"a.dll", "a"}}, TestServers::UpdateFaults(), signing);
    EXPECT_EQ(Server(nullptr)->LoadManifest(W(server_->Url("/update/Update.xml"))), CUpdriftServer::ManifestLoad::kUnsigned);
  }
  Publish({{"a.dll", "a"}});
  WriteConfig(server_->Url("/list.xml"), "");
  EXPECT_EQ(Server(nullptr)->LoadManifest(W(server_->Url("/update/Update.xml"))), CUpdriftServer::ManifestLoad::kUnsigned);
  EXPECT_EQ(server_->RequestsOf("/update/a.dll.z"), 0);
}

}  // namespace

// The credential calls against a secret service of the test's own (a bus and gnome-keyring), on a
// bus where no secret service answers, and with no bus at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/credentials/Credentials.h"
#include "Platform/kernel/LastError.h"
#include "support/SecretService.h"

namespace {

bool Write(const wchar_t* target, const wchar_t* user, const std::string& secret) {
  std::wstring name = target, who = user;
  std::string bytes = secret;
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = &name[0];
  credential.UserName = &who[0];
  credential.CredentialBlob = reinterpret_cast<LPBYTE>(bytes.data());
  credential.CredentialBlobSize = static_cast<DWORD>(bytes.size());
  credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
  return CredWriteW(&credential, 0) != FALSE;
}

// The stored user and secret, or the last error as the user with an empty secret.
std::pair<std::wstring, std::string> Read(const wchar_t* target) {
  PCREDENTIALW credential = nullptr;
  if (!CredReadW(target, CRED_TYPE_GENERIC, 0, &credential)) return {std::to_wstring(GetLastError()), ""};
  std::pair<std::wstring, std::string> read{credential->UserName,
                                            std::string(reinterpret_cast<const char*>(credential->CredentialBlob),
                                                        credential->CredentialBlobSize)};
  CredFree(credential);
  return read;
}

TEST(SecretStoreCredentials, AreStoredReplacedReadBackAndDeleted) {
  std::string why;
  if (!TestEnv::UseSecretService(&why)) GTEST_SKIP() << "no secret service: " << why;
  EXPECT_EQ(Read(L"Quarne\\Test").first, std::to_wstring(ERROR_NOT_FOUND));
  ASSERT_TRUE(Write(L"Quarne\\Test", L"ann", std::string("pw\0with zero", 12)));
  EXPECT_EQ(Read(L"Quarne\\Test"), (std::pair<std::wstring, std::string>{L"ann", std::string("pw\0with zero", 12)}));
  // One credential per target, whoever it was for.
  ASSERT_TRUE(Write(L"Quarne\\Test", L"bob", "second"));
  EXPECT_EQ(Read(L"Quarne\\Test"), (std::pair<std::wstring, std::string>{L"bob", "second"}));
  ASSERT_TRUE(Write(L"Quarne\\Other", L"cy", "third"));
  EXPECT_TRUE(CredDeleteW(L"Quarne\\Test", CRED_TYPE_GENERIC, 0));
  EXPECT_EQ(Read(L"Quarne\\Test").first, std::to_wstring(ERROR_NOT_FOUND));
  EXPECT_EQ(Read(L"Quarne\\Other").second, "third");
  EXPECT_FALSE(CredDeleteW(L"Quarne\\Test", CRED_TYPE_GENERIC, 0));
  EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);
  EXPECT_FALSE(CredReadW(L"", CRED_TYPE_GENERIC, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The record's texts are read with the wide string calls, which count on aligned characters: a
// secret of any length may not move them off their alignment.
TEST(SecretStoreCredentials, ReadBackTextsStayAlignedWhateverTheSecretsLength) {
  std::string why;
  if (!TestEnv::UseSecretService(&why)) GTEST_SKIP() << "no secret service: " << why;
  for (size_t length = 0; length < 2 * sizeof(wchar_t); ++length) {
    SCOPED_TRACE(length);
    ASSERT_TRUE(Write(L"Quarne\\Aligned", L"bob", std::string(length, 'x')));
    PCREDENTIALW credential = nullptr;
    ASSERT_TRUE(CredReadW(L"Quarne\\Aligned", CRED_TYPE_GENERIC, 0, &credential));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(credential->TargetName) % alignof(wchar_t), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(credential->UserName) % alignof(wchar_t), 0u);
    EXPECT_EQ(std::wstring(credential->UserName), L"bob");
    EXPECT_EQ(credential->CredentialBlobSize, length);
    CredFree(credential);
  }
  EXPECT_TRUE(CredDeleteW(L"Quarne\\Aligned", CRED_TYPE_GENERIC, 0));
}

TEST(SecretStoreCredentials, ABusWithoutASecretServiceKeepsNothing) {
  std::string why;
  if (!TestEnv::UseSecretService(&why, false)) GTEST_SKIP() << "no session bus: " << why;
  EXPECT_FALSE(Write(L"Quarne\\Test", L"ann", "pw"));
  EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_LOGON_SESSION);
  EXPECT_EQ(Read(L"Quarne\\Test").first, std::to_wstring(ERROR_NO_SUCH_LOGON_SESSION));
}

// Without a bus nothing may start one (GLib would, through X): the store is simply not there.
TEST(SecretStoreCredentials, NoBusIsNoStore) {
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_FALSE(Write(L"Quarne\\Test", L"ann", "pw"));
  EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_LOGON_SESSION);
  EXPECT_EQ(Read(L"Quarne\\Test").first, std::to_wstring(ERROR_NO_SUCH_LOGON_SESSION));
}

}  // namespace

#include "Platform/credentials/Credentials.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/LastError.h"

namespace {

const SecretSchema kSchema = {
    "org.quarne.Credential",
    SECRET_SCHEMA_NONE,
    {{"target", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// Without an address of a session bus GLib would try to start one of its own, through X: a
// client without a desktop session simply has no secret store.
bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// The search key of a target; freed by the caller.
GHashTable* Attributes(const std::string& target) {
  GHashTable* attributes = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
  g_hash_table_insert(attributes, g_strdup("target"), g_strdup(target.c_str()));
  return attributes;
}

// The stored value holds the user name (UTF-8, ended by a zero byte) before the secret's bytes,
// so one lookup gives back both.
std::string Packed(const CREDENTIALW& credential) {
  std::string value = Platform::WideToUtf8(credential.UserName ? credential.UserName : L"");
  value.push_back('\0');
  value.append(reinterpret_cast<const char*>(credential.CredentialBlob), credential.CredentialBlobSize);
  return value;
}

// The target's value; false when the store did not answer (`found` tells whether it had one).
bool Lookup(const std::string& target, std::string& value, bool& found) {
  GHashTable* attributes = Attributes(target);
  GError* error = nullptr;
  SecretValue* secret = secret_password_lookupv_binary_sync(&kSchema, attributes, nullptr, &error);
  g_hash_table_unref(attributes);
  if (error) {
    g_error_free(error);
    if (secret) secret_value_unref(secret);
    return false;
  }
  found = secret != nullptr;
  if (secret) {
    gsize length = 0;
    const gchar* bytes = secret_value_get(secret, &length);
    value.assign(bytes, length);
    secret_value_unref(secret);
  }
  return true;
}

size_t TextBytes(const std::wstring& text) { return (text.size() + 1) * sizeof(wchar_t); }

// One block: the record, then the two texts it points at, then the secret's bytes. The texts come
// first so that they keep the alignment of their characters whatever the secret's length.
PCREDENTIALW MakeRecord(const std::wstring& target, const std::wstring& user, const void* secret, size_t length) {
  const size_t size = sizeof(CREDENTIALW) + TextBytes(target) + TextBytes(user) + length;
  auto* block = static_cast<unsigned char*>(std::calloc(1, size));
  if (!block) return nullptr;
  auto* record = reinterpret_cast<PCREDENTIALW>(block);
  unsigned char* at = block + sizeof(CREDENTIALW);
  record->Type = CRED_TYPE_GENERIC;
  record->Persist = CRED_PERSIST_LOCAL_MACHINE;
  record->TargetName = reinterpret_cast<LPWSTR>(at);
  std::memcpy(at, target.c_str(), TextBytes(target));
  at += TextBytes(target);
  record->UserName = reinterpret_cast<LPWSTR>(at);
  std::memcpy(at, user.c_str(), TextBytes(user));
  at += TextBytes(user);
  record->CredentialBlobSize = static_cast<DWORD>(length);
  record->CredentialBlob = at;
  if (length) std::memcpy(at, secret, length);
  return record;
}

}  // namespace

BOOL CredWriteW(const CREDENTIALW* credential, DWORD) {
  if (!credential || !credential->TargetName || !*credential->TargetName || credential->Type != CRED_TYPE_GENERIC ||
      (credential->CredentialBlobSize && !credential->CredentialBlob)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (!HasSessionBus()) return Fail(ERROR_NO_SUCH_LOGON_SESSION);
  const std::string target = Platform::WideToUtf8(credential->TargetName);
  const std::string packed = Packed(*credential);
  // The store replaces the item of the same target.
  SecretValue* value = secret_value_new(packed.data(), static_cast<gssize>(packed.size()), "application/octet-stream");
  GHashTable* attributes = Attributes(target);
  GError* error = nullptr;
  const gboolean stored = secret_password_storev_binary_sync(&kSchema, attributes, SECRET_COLLECTION_DEFAULT,
                                                             target.c_str(), value, nullptr, &error);
  g_hash_table_unref(attributes);
  secret_value_unref(value);
  if (error) g_error_free(error);
  if (!stored) return Fail(ERROR_NO_SUCH_LOGON_SESSION);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL CredReadW(LPCWSTR targetName, DWORD type, DWORD, PCREDENTIALW* credential) {
  if (!targetName || !*targetName || type != CRED_TYPE_GENERIC || !credential) return Fail(ERROR_INVALID_PARAMETER);
  *credential = nullptr;
  if (!HasSessionBus()) return Fail(ERROR_NO_SUCH_LOGON_SESSION);
  std::string value;
  bool found = false;
  if (!Lookup(Platform::WideToUtf8(targetName), value, found)) return Fail(ERROR_NO_SUCH_LOGON_SESSION);
  const size_t end = value.find('\0');
  if (!found || end == std::string::npos) return Fail(ERROR_NOT_FOUND);
  *credential = MakeRecord(targetName, Platform::Utf8ToWide(value.substr(0, end)), value.data() + end + 1,
                           value.size() - end - 1);
  if (!*credential) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL CredDeleteW(LPCWSTR targetName, DWORD type, DWORD) {
  if (!targetName || !*targetName || type != CRED_TYPE_GENERIC) return Fail(ERROR_INVALID_PARAMETER);
  if (!HasSessionBus()) return Fail(ERROR_NO_SUCH_LOGON_SESSION);
  GHashTable* attributes = Attributes(Platform::WideToUtf8(targetName));
  GError* error = nullptr;
  const gboolean removed = secret_password_clearv_sync(&kSchema, attributes, nullptr, &error);
  g_hash_table_unref(attributes);
  if (error) {
    g_error_free(error);
    return Fail(ERROR_NO_SUCH_LOGON_SESSION);
  }
  if (!removed) return Fail(ERROR_NOT_FOUND);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

void CredFree(void* buffer) { std::free(buffer); }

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
    {{"target", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"user", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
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

// The search keys of a target, and the user name too when one is given; freed by the caller.
GHashTable* Attributes(const std::string& target, const std::string* user) {
  GHashTable* attributes = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
  g_hash_table_insert(attributes, g_strdup("target"), g_strdup(target.c_str()));
  if (user) g_hash_table_insert(attributes, g_strdup("user"), g_strdup(user->c_str()));
  return attributes;
}

bool ClearTarget(const std::string& target) {
  GHashTable* attributes = Attributes(target, nullptr);
  GError* error = nullptr;
  secret_password_clearv_sync(&kSchema, attributes, nullptr, &error);
  g_hash_table_unref(attributes);
  if (!error) return true;
  g_error_free(error);
  return false;
}

// The first stored item of the target, with its secret loaded; null when there is none or the
// store did not answer (`answered` tells which).
SecretRetrievable* FindItem(const std::string& target, bool& answered) {
  GHashTable* attributes = Attributes(target, nullptr);
  GError* error = nullptr;
  const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_LOAD_SECRETS | SECRET_SEARCH_UNLOCK);
  GList* found = secret_password_searchv_sync(&kSchema, attributes, flags, nullptr, &error);
  g_hash_table_unref(attributes);
  answered = error == nullptr;
  if (error) g_error_free(error);
  SecretRetrievable* item = found ? static_cast<SecretRetrievable*>(g_object_ref(found->data)) : nullptr;
  g_list_free_full(found, g_object_unref);
  return item;
}

std::wstring AttributeOf(SecretRetrievable* item, const char* name) {
  GHashTable* attributes = secret_retrievable_get_attributes(item);
  const auto* value = attributes ? static_cast<const char*>(g_hash_table_lookup(attributes, name)) : nullptr;
  std::wstring text = value ? Platform::Utf8ToWide(value) : std::wstring();
  if (attributes) g_hash_table_unref(attributes);
  return text;
}

size_t TextBytes(const std::wstring& text) { return (text.size() + 1) * sizeof(wchar_t); }

// One block: the record, then the secret's bytes, then the two texts it points at.
PCREDENTIALW MakeRecord(const std::wstring& target, const std::wstring& user, const void* secret, size_t length) {
  const size_t size = sizeof(CREDENTIALW) + length + TextBytes(target) + TextBytes(user);
  auto* block = static_cast<unsigned char*>(std::calloc(1, size));
  if (!block) return nullptr;
  auto* record = reinterpret_cast<PCREDENTIALW>(block);
  unsigned char* at = block + sizeof(CREDENTIALW);
  record->Type = CRED_TYPE_GENERIC;
  record->Persist = CRED_PERSIST_LOCAL_MACHINE;
  record->CredentialBlobSize = static_cast<DWORD>(length);
  record->CredentialBlob = at;
  if (length) std::memcpy(at, secret, length);
  at += length;
  record->TargetName = reinterpret_cast<LPWSTR>(at);
  std::memcpy(at, target.c_str(), TextBytes(target));
  at += TextBytes(target);
  record->UserName = reinterpret_cast<LPWSTR>(at);
  std::memcpy(at, user.c_str(), TextBytes(user));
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
  const std::string user = Platform::WideToUtf8(credential->UserName ? credential->UserName : L"");
  // One item per target, whichever user it was stored for before.
  if (!ClearTarget(target)) return Fail(ERROR_NO_SUCH_LOGON_SESSION);
  SecretValue* value = secret_value_new(reinterpret_cast<const gchar*>(credential->CredentialBlob),
                                        static_cast<gssize>(credential->CredentialBlobSize), "application/octet-stream");
  GHashTable* attributes = Attributes(target, &user);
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
  bool answered = false;
  SecretRetrievable* item = FindItem(Platform::WideToUtf8(targetName), answered);
  if (!item) return Fail(answered ? ERROR_NOT_FOUND : ERROR_NO_SUCH_LOGON_SESSION);
  GError* error = nullptr;
  SecretValue* value = secret_retrievable_retrieve_secret_sync(item, nullptr, &error);
  if (error) g_error_free(error);
  if (value) {
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    *credential = MakeRecord(targetName, AttributeOf(item, "user"), bytes, length);
    secret_value_unref(value);
  }
  g_object_unref(item);
  if (!value) return Fail(ERROR_NO_SUCH_LOGON_SESSION);
  if (!*credential) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL CredDeleteW(LPCWSTR targetName, DWORD type, DWORD) {
  if (!targetName || !*targetName || type != CRED_TYPE_GENERIC) return Fail(ERROR_INVALID_PARAMETER);
  if (!HasSessionBus()) return Fail(ERROR_NO_SUCH_LOGON_SESSION);
  const std::string target = Platform::WideToUtf8(targetName);
  bool answered = false;
  SecretRetrievable* item = FindItem(target, answered);
  if (!item) return Fail(answered ? ERROR_NOT_FOUND : ERROR_NO_SUCH_LOGON_SESSION);
  g_object_unref(item);
  if (!ClearTarget(target)) return Fail(ERROR_NO_SUCH_LOGON_SESSION);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

void CredFree(void* buffer) { std::free(buffer); }

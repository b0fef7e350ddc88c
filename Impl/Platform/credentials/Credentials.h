// The desktop's secret store, reached as the credential manager's calls reach it on Windows: one
// generic credential per target name, its secret bytes and user name kept by the desktop's secret
// service (over the session bus, through libsecret), never in a file of ours. Without a session
// bus, or without a secret service that answers on it, every call fails with
// ERROR_NO_SUCH_LOGON_SESSION; a target that is not stored fails with ERROR_NOT_FOUND. The calls
// are synchronous: a store that takes long holds the caller up to the bus's own time-out.
#pragma once

#include "Platform/kernel/WinTypes.h"

#define CRED_TYPE_GENERIC 1u
#define CRED_PERSIST_LOCAL_MACHINE 2u
#define ERROR_NOT_FOUND 1168u
#define ERROR_NO_SUCH_LOGON_SESSION 1312u

struct CREDENTIALW {
  DWORD Flags;
  DWORD Type;
  LPWSTR TargetName;
  LPWSTR Comment;
  DWORD CredentialBlobSize;
  LPBYTE CredentialBlob;
  DWORD Persist;
  LPWSTR UserName;
};
typedef CREDENTIALW* PCREDENTIALW;

// Stores (or replaces) the credential of its target name.
BOOL CredWriteW(const CREDENTIALW* credential, DWORD flags);
// The stored credential in one block that CredFree releases.
BOOL CredReadW(LPCWSTR targetName, DWORD type, DWORD flags, PCREDENTIALW* credential);
BOOL CredDeleteW(LPCWSTR targetName, DWORD type, DWORD flags);
void CredFree(void* buffer);

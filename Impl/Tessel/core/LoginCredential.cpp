#include "Tessel/core/LoginCredential.h"

#include "Common/MD5.h"

std::wstring LoginPasswordText(const LoginCredential& credential) {
  return credential.remembered ? credential.password : MD5HexString(credential.password);
}

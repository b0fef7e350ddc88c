#include "Updrift/Signature.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>

#include "Common/Base64.h"
#include "Common/Download.h"
#include "Platform/kernel/CodePages.h"
#include "Updrift/UpdateAddress.h"

namespace Updrift {

namespace {

const size_t kRawKeyBytes = 32;
const size_t kSignatureBytes = 64;

EVP_PKEY* ReadKey(const std::wstring& text) {
  std::string key;
  Base64Decode(Platform::WideToUtf8(text), key);
  const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
  if (key.size() == kRawKeyBytes) return EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes, key.size());
  EVP_PKEY* der = d2i_PUBKEY(nullptr, &bytes, static_cast<long>(key.size()));
  if (der && EVP_PKEY_id(der) == EVP_PKEY_ED25519) return der;
  EVP_PKEY_free(der);
  return nullptr;
}

}  // namespace

bool VerifySignature(const std::string& data, const std::string& signature, const std::wstring& publicKey) {
  if (publicKey.empty() || signature.size() != kSignatureBytes) return false;
  EVP_PKEY* key = ReadKey(publicKey);
  if (!key) return false;
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  const bool valid =
      context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1 &&
      EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
  EVP_MD_CTX_free(context);
  EVP_PKEY_free(key);
  return valid;
}

std::string ReadSmallFile(const std::wstring& path, size_t maxBytes) {
  std::ifstream in(Platform::WideToUtf8(path), std::ios::binary);
  if (!in) return std::string();
  std::string bytes;
  bytes.resize(maxBytes + 1);
  in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes.size() > maxBytes ? std::string() : bytes;
}

SignedFetch DownloadSigned(const std::wstring& address, const std::wstring& path, const std::wstring& publicKey,
                           std::string& document) {
  document.clear();
  if (!DownloadToFile(address.c_str(), path.c_str())) return SignedFetch::kNotFetched;
  const std::wstring signaturePath = path + L".sig";
  const auto small = [](const char*, DWORD length) { return length == kSignatureBytes; };
  if (publicKey.empty() || !DownloadToFile(SignatureAddress(address).c_str(), signaturePath.c_str(), small))
    return SignedFetch::kNotSigned;
  const std::string bytes = ReadSmallFile(path, kMaxDownloadBytes);
  const std::string signature = ReadSmallFile(signaturePath, kSignatureBytes);
  if (!VerifySignature(bytes, signature, publicKey)) return SignedFetch::kNotSigned;
  document = bytes;
  return SignedFetch::kFetched;
}

}  // namespace Updrift

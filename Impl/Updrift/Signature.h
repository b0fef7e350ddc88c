// Detached Ed25519 signatures of the update's documents. A digest fetched beside a file proves
// nothing against the server that serves both; a signature by the key the installation holds
// does, so a manifest (and the list that names an installer) is taken only with a valid one.
#pragma once

#include <string>

namespace Updrift {

// Whether `signature` (the 64 bytes) signs `data` by `publicKey`: Base64 of the key's 32 bytes,
// or of its DER form (the body of an OpenSSL public key file). False for a key that is empty or
// not an Ed25519 key.
bool VerifySignature(const std::string& data, const std::string& signature, const std::wstring& publicKey);

enum class SignedFetch { kFetched, kNotFetched, kNotSigned };

// Downloads the document at `address` into `path` and its signature (SignatureAddress) beside it
// ("<path>.sig"): kFetched when both came and the signature is valid, kNotSigned when the
// document came without a valid signature, kNotFetched when it did not come. `document` gets the
// bytes that were verified, so that what is read is what was signed.
SignedFetch DownloadSigned(const std::wstring& address, const std::wstring& path, const std::wstring& publicKey,
                           std::string& document);

// The bytes of a file, empty when it cannot be read; at most `maxBytes`.
std::string ReadSmallFile(const std::wstring& path, size_t maxBytes);

}  // namespace Updrift

#include "Common/Base64.h"

#include "Platform/kernel/CodePages.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const size_t kLineChars = 76;

unsigned Digit(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0' + 52);
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;
}

void EncodeInto(const unsigned char* in, size_t length, std::string& out, bool lineBreaks) {
  size_t written = 0;
  for (size_t i = 0; i < length; i += 3) {
    if (lineBreaks && written > 0 && written % kLineChars == 0) out += '\n';
    const size_t left = length - i;
    const unsigned group = in[i] << 16 | (left > 1 ? in[i + 1] << 8 : 0) | (left > 2 ? in[i + 2] : 0);
    out += kAlphabet[group >> 18 & 63];
    out += kAlphabet[group >> 12 & 63];
    out += left > 1 ? kAlphabet[group >> 6 & 63] : '=';
    out += left > 2 ? kAlphabet[group & 63] : '=';
    written += 4;
  }
}

// Calls emit(byte) for each decoded byte. A trailing incomplete group gives the bytes its
// characters carry, as though padded.
template <class Emit>
void DecodeGroups(const std::string& text, Emit emit) {
  size_t i = 0;
  while (true) {
    while (i < text.size() && (text[i] == '\r' || text[i] == '\n')) ++i;
    if (i + 1 >= text.size()) return;
    char c[4] = {text[i], text[i + 1], i + 2 < text.size() ? text[i + 2] : '=', i + 3 < text.size() ? text[i + 3] : '='};
    const unsigned group = Digit(c[0]) << 18 | Digit(c[1]) << 12 | Digit(c[2]) << 6 | Digit(c[3]);
    emit(static_cast<char>(group >> 16));
    if (c[2] != '=') emit(static_cast<char>(group >> 8));
    if (c[3] != '=') emit(static_cast<char>(group));
    i += 4;
  }
}

}  // namespace

size_t Base64Encode(const void* bytes, size_t length, std::string& out) {
  out.clear();
  if (bytes) EncodeInto(static_cast<const unsigned char*>(bytes), length, out, false);
  return length;
}

size_t Base64EncodeString(const std::string& bytes, std::string& out) { return Base64Encode(bytes.data(), bytes.size(), out); }

void Base64EncodeFile(FILE* file, std::string& out, bool lineBreaks) {
  out.clear();
  if (!file) return;
  std::string content;
  char block[3 * 1024];
  size_t n;
  while ((n = fread(block, 1, sizeof block, file)) > 0) content.append(block, n);
  EncodeInto(reinterpret_cast<const unsigned char*>(content.data()), content.size(), out, lineBreaks);
}

void Base64Decode(const std::string& text, std::string& out) {
  out.clear();
  DecodeGroups(text, [&](char byte) { out += byte; });
}

void Base64DecodeToBuffer(const std::string& text, void* buffer, size_t capacity, size_t& count) {
  count = 0;
  char* into = static_cast<char*>(buffer);
  DecodeGroups(text, [&](char byte) {
    if (into && count < capacity) into[count] = byte;
    ++count;
  });
}

size_t Base64DecodedSize(const std::string& text) {
  const size_t n = text.size();
  if (n == 0 || n % 4 != 0) return 0;
  return n / 4 * 3 - (text[n - 1] == '=') - (text[n - 2] == '=');
}

std::wstring Base64EncodeText(const std::wstring& text) {
  const std::string utf8 = Platform::WideToUtf8(text);
  return Base64EncodeBytes(utf8.data(), utf8.size());
}

std::wstring Base64DecodeText(const std::wstring& text) {
  std::string bytes;
  Base64Decode(Platform::WideToUtf8(text), bytes);
  return Platform::Utf8ToWide(bytes);
}

std::wstring Base64EncodeBytes(const void* bytes, size_t length) {
  std::string out;
  Base64Encode(bytes, length, out);
  return Platform::Utf8ToWide(out);
}

bool Base64DecodeBytes(const std::wstring& text, std::vector<BYTE>& out) {
  const std::string ansi = Platform::WideToUtf8(text);
  out.assign(Base64DecodedSize(ansi), 0);
  if (out.empty()) return false;
  size_t count = 0;
  Base64DecodeToBuffer(ansi, out.data(), out.size(), count);
  return count > 0;
}

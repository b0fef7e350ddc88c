// The names and links of files other users send, as the file tasks and the transfer windows take
// them: the input as a link to a file (and its web form) and as the name a file is offered under.
// Promises: a link is taken only over http, https or ftp, with a host and no login in it, and
// written out it reads back as the same link; the web form of a link is a web link; a name is
// reduced to a plain file name within its folder (no separator, no control character, no dot or
// blank at either end, at most its bytes, its own reduction), and numbered it stays one.
#include <string>

#include "Common/ReceivedFiles.h"
#include "FuzzTarget.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/managers/FileUrls.h"

namespace {

bool Same(const FileUrl& a, const FileUrl& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port && a.portWritten == b.portWritten &&
         a.path == b.path;
}

void CheckLink(const std::wstring& text) {
  FileUrl url;
  const bool taken = ParseFileUrl(text, url);
  FUZZ_CHECK(taken == !WebFormOfUrl(text).empty());
  if (!taken) return;
  FUZZ_CHECK(url.scheme == L"http" || url.scheme == L"https" || url.scheme == L"ftp");
  FUZZ_CHECK(!url.host.empty() && url.host.find_first_of(L":@/\\") == std::wstring::npos);
  FileUrl again;
  FUZZ_CHECK(ParseFileUrl(FormatUrl(url), again) && Same(again, url));
  FileUrl web;
  FUZZ_CHECK(ParseFileUrl(WebFormOfUrl(text), web) && (web.scheme == L"http" || web.scheme == L"https"));
  FUZZ_CHECK(web.host == url.host && web.path == url.path);
}

bool IsControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void CheckPlainName(const std::wstring& name) {
  FUZZ_CHECK(!name.empty() && name.find_first_of(L"/\\") == std::wstring::npos);
  FUZZ_CHECK(name.front() != L'.' && name.front() != L' ' && name.back() != L'.' && name.back() != L' ');
  for (wchar_t c : name) FUZZ_CHECK(!IsControl(c));
}

void CheckName(const std::wstring& offered) {
  const std::wstring name = SafeAttachmentName(offered);
  CheckPlainName(name);
  FUZZ_CHECK(Platform::WideToUtf8(name).size() <= kMaxAttachmentNameBytes);
  FUZZ_CHECK(SafeAttachmentName(name) == name);
  FUZZ_CHECK(NumberedFileName(name, 1) == name);
  const std::wstring numbered = NumberedFileName(name, 12);
  CheckPlainName(numbered);
  FUZZ_CHECK(numbered != name);
}

}  // namespace

TESSEL_FUZZ_TARGET(FileLinks) {
  const std::wstring text = Platform::Utf8ToWide(Fuzz::Bytes(data, size));
  CheckLink(text);
  CheckName(text);
  return 0;
}

TESSEL_FUZZ_SEEDS(FileLinks) {
  return {"http://files.example.test/up/2024-01-02/report.pdf",
          "FTP://Files.Example.Test:21/uploaddatadir/a%20b/C6F1.docx",
          "https://127.0.0.1:8443/x?name=../../etc/passwd#frag",
          "ftp://user:secret@host/f.txt",
          "file:///etc/passwd",
          "C:\\Users\\me\\..\\Desktop\\ evil.exe . ",
          "\xE6\x8A\xA5\xE5\x91\x8A \xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0.pptx",
          std::string(300, 'n') + ".tar.gz",
          "..\x01\x7f.hidden"};
}

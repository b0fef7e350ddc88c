// Versions of the client and the server's version file: the newest version ("Version") and the
// oldest that may still run ("BaseVersion"), compared part by part as unsigned numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CVersion {
 public:
  // One number per dot-separated part ("1..2" is 1, 0, 2; "" is 0); a part is read as a decimal
  // integer as far as it goes ("-1" is 4294967295, " 7b" is 7, "x" is 0).
  void Parse(const std::wstring& text);
  // 1 when the first differing part of the common length is smaller here; a version is never
  // lower than one it starts with, nor than an empty one.
  int IsLower(const CVersion& other) const;
  // "a.b.c.d" for four parts, "a.b.c.d(e)" for five, empty otherwise.
  std::wstring ToString() const;

  const std::vector<uint32_t>& Parts() const { return parts_; }

 private:
  std::vector<uint32_t> parts_;
};

class CVersionInfo {
 public:
  // Fetches the version file; true when a document with a root element came with status 200.
  // A missing element leaves its version as it was.
  bool LoadFromUrl(const wchar_t* url);
  // 1 update required (below the base version), 2 offered (below the current one), else 0.
  int Check(const CVersion& local) const;
  int CheckText(const std::wstring& local) const;

  const CVersion& BaseVersion() const { return base_; }
  const CVersion& CurrentVersion() const { return current_; }

 private:
  CVersion base_;
  CVersion current_;
};

// Fills the placeholders of a server address for the own user.
typedef std::function<void(std::wstring& url)> UrlExpander;

// The server's answer for the installed version ([version] main, and build when not empty):
// 0 nothing to do (also when [root] debug is set, [update] version is empty or the file cannot
// be read), 1 update required, 2 update offered.
int CheckServerVersion(const UrlExpander& expandUrl = UrlExpander());

// The installed version: [version] main, followed by "." and [version] build when that is not
// empty.
CVersion InstalledVersion();

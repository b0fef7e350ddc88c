// The list of institutions: for each its id, server address, display name, account suffix,
// branding images and file server, in the order of the list file. Look-ups take an id or a name,
// without regard to case; the first institution that matches answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;

namespace Common {

struct SPItem {
  std::wstring id;  // as written; every other field is lower-cased (A-Z)
  std::wstring domain;
  std::wstring name;
  std::wstring suffix;
  std::wstring banner;
  std::wstring background;
  std::wstring file;
  std::wstring logo;
};

}  // namespace Common

class CSPItemList : public std::vector<std::shared_ptr<Common::SPItem>> {
 public:
  // Reads the list into this object: fetched from `url` and kept as the local copy at `path`, or,
  // without a fresh list (no address, no answer, an error page, a body that is not a list), read
  // from the local copy. True when a list was read; otherwise the list keeps what it held.
  bool Load(const wchar_t* url, const wchar_t* path);
  // Rebuilds the list from the children of the document's root; false without a root.
  bool Parse(const TiXmlDocument& document);

  // The field of the first institution whose id or name is `key`; null when none is.
  const wchar_t* GetBanner(const wchar_t* key) const;
  const wchar_t* GetLogo(const wchar_t* key) const;
  const wchar_t* GetBackground(const wchar_t* key) const;
  const wchar_t* GetDomain(const wchar_t* key) const;
  const wchar_t* GetFile(const wchar_t* key) const;
  const wchar_t* GetSuffix(const wchar_t* key) const;

 private:
  bool LoadLocalCopy(const wchar_t* path);
  const Common::SPItem* Find(const wchar_t* key) const;
  const wchar_t* Field(const wchar_t* key, std::wstring Common::SPItem::*field) const;
};

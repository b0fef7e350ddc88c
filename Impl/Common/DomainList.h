// The login domains the user can choose from, kept in domains.xml: a root element with one child
// per entry, attributes "domain" and "default" (1 for the default domain).
#pragma once

#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;

namespace Common {

struct stDomain {
  std::wstring domain;
  int isDefault = 0;
};

}  // namespace Common

class CDomainList {
 public:
  typedef std::vector<std::shared_ptr<Common::stDomain>> Entries;

  // Fetches the list from url into path and reads it; without a fresh list (no answer, an error
  // page, a body that is not the list) the copy on disk that an earlier fetch left is read.
  bool Load(const wchar_t* url, const wchar_t* path);
  // False without a root element (the list unchanged); else the list is the document's entries.
  bool Parse(TiXmlDocument& document);
  // Writes the list to path (empty: the path it was loaded from).
  bool Save(const wchar_t* path);
  // Makes `domain` the only default, appending it when no entry holds it.
  void SetDefault(const wchar_t* domain);
  // The first default domain, empty when there is none.
  std::wstring GetDefault() const;

  const Entries& Domains() const { return entries_; }

 private:
  Entries entries_;
  std::wstring path_;
};

// The process's list, created on first use.
CDomainList* GetDomainList();

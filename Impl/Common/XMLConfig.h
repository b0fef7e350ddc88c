// One source of the configuration store: an XML file of sections (child elements of the root,
// named by their attribute "value") holding items (attributes "key" and "value"). Section names
// and keys are compared without ASCII case.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace Common {

class CXMLConfig {
 public:
  CXMLConfig();
  // A writable source writes its document back.
  virtual ~CXMLConfig();
  CXMLConfig(const CXMLConfig&) = delete;
  CXMLConfig& operator=(const CXMLConfig&) = delete;

  // Reads the file at path, first fetched from url when one is given (a failed fetch fails the
  // call; only a document that parses replaces the copy on disk). A missing or malformed file, or
  // one without a root element, fails a read-only source; a writable one starts afresh with a
  // declaration and an empty "Root", written at once, the unusable file kept as
  // "<path>.bad-<date>" (SetAside), never over an earlier one.
  virtual bool LoadFile(const wchar_t* path, const wchar_t* url, int readOnly);
  // Writes the document back; nothing for a read-only source.
  virtual void Save();
  // The item's value into `value` (also an empty one); returns its length, 0 when the item does
  // not exist (value untouched).
  virtual int GetValue(const wchar_t* section, const wchar_t* key, std::wstring& value);
  // Sets the value, adding section and item when missing; the length written, 0 without a root.
  virtual int SetValue(const wchar_t* section, const wchar_t* key, const wchar_t* value);

  // The keys of every section of that name, in document order.
  std::vector<std::wstring> GetKeys(const wchar_t* section);

  // The item under section and key; with findOnly 0 what is missing is created.
  TiXmlElement* FindItem(const wchar_t* section, const wchar_t* key, int findOnly);

  int IsReadOnly() const { return readOnly_; }
  // The unusable file the last LoadFile kept aside; empty when there was none.
  const std::wstring& SetAside() const { return setAside_; }

 private:
  void KeepUnreadableFile(const std::string& why);

  std::unique_ptr<TiXmlDocument> document_;
  std::wstring path_;
  int readOnly_ = 1;
  bool byteOrderMark_ = false;
  std::wstring setAside_;
};

}  // namespace Common

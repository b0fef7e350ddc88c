// The configuration store: an ordered list of XML sources. A value is read from every source in
// order and the last source holding the key wins (also with an empty value, after which the
// caller's default fills in); writes go to the first writable source that takes them. A source
// added with a download address (the user's settings from the server) answers only for the
// sections "apps" and "tabs". Reads and writes may come from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Common {
class CXMLConfig;
}

class CConfigMgr {
 public:
  CConfigMgr();
  ~CConfigMgr();
  CConfigMgr(const CConfigMgr&) = delete;
  CConfigMgr& operator=(const CConfigMgr&) = delete;

  // Loads a source and appends it when the load worked.
  bool AddFile(const wchar_t* path, const wchar_t* url, int readOnly);
  // The merged value, a copy of its own; empty when no source has been added.
  std::wstring GetString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue = nullptr);
  int GetInt(const wchar_t* section, const wchar_t* key, int defaultValue = 0);
  // The keys any source holds in the section, each once, in the order first met.
  std::vector<std::wstring> GetKeys(const wchar_t* section);
  // As GetString (no default) and GetKeys, from the client's own files only: the sources added
  // without a download address. What decides whom the client trusts is read here.
  std::wstring GetOwnString(const wchar_t* section, const wchar_t* key);
  std::vector<std::wstring> GetOwnKeys(const wchar_t* section);
  // 1 when a writable source took the value (an empty value returns 0 and reaches every one).
  int SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value);
  int SetInt(const wchar_t* section, const wchar_t* key, int value);
  // Writes every writable source, in list order.
  void Save();

 private:
  struct Source {
    std::shared_ptr<Common::CXMLConfig> config;
    bool downloaded;
  };
  std::wstring Read(const wchar_t* section, const wchar_t* key, bool ownOnly);
  std::vector<std::wstring> Keys(const wchar_t* section, bool ownOnly);

  std::mutex lock_;
  std::vector<Source> sources_;
};

// The process's store, created on first use; its writable sources are written at exit.
CConfigMgr* GetAppConfig();

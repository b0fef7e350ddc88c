// XML files the client reads: the user's configuration, the domain list and a language table, as
// a damaged disk or a bad download may leave them. Promises: a writable configuration always takes
// a setting and gives it back after a save and a reload; a domain list reads back as it was saved.
#include <tinyxml.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Common/ConfigMgr.h"
#include "Common/DomainList.h"
#include "Common/LanguageTable.h"
#include "FuzzFiles.h"
#include "FuzzTarget.h"
#include "Platform/kernel/CodePages.h"

namespace {

std::string Folder() {
  static const std::string folder = Fuzz::OwnFolder("xmlfiles-fuzz");
  return folder;
}

using Fuzz::ReadFile;

void CheckConfiguration(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "Default.cfg";
  Fuzz::WriteFile(path, Fuzz::Bytes(data, size));
  const std::wstring wide = Platform::Utf8ToWide(path);
  const wchar_t value[] = L"a<b&c\"d'e";
  {
    CConfigMgr config;
    FUZZ_CHECK(config.AddFile(wide.c_str(), L"", 0));
    config.GetString(L"config", L"language");
    config.GetKeys(L"config");
    FUZZ_CHECK(config.SetString(L"fuzz", L"key", value) == 1);
    config.Save();
  }
  CConfigMgr reread;
  FUZZ_CHECK(reread.AddFile(wide.c_str(), L"", 1));
  FUZZ_CHECK(reread.GetString(L"fuzz", L"key") == value);
  std::remove((path + ".broken").c_str());
}

void CheckDomainList(const uint8_t* data, size_t size) {
  TiXmlDocument document;
  document.Parse(Fuzz::Bytes(data, size).c_str(), nullptr, TIXML_ENCODING_UTF8);
  CDomainList list;
  if (!list.Parse(document)) return;
  const std::string path = Folder() + "domains.xml";
  const std::wstring wide = Platform::Utf8ToWide(path);
  FUZZ_CHECK(list.Save(wide.c_str()));
  TiXmlDocument saved;
  FUZZ_CHECK(saved.LoadFile(path.c_str(), TIXML_ENCODING_UTF8));
  CDomainList again;
  FUZZ_CHECK(again.Parse(saved));
  FUZZ_CHECK(again.Domains().size() == list.Domains().size());
  for (size_t i = 0; i < list.Domains().size(); ++i) {
    FUZZ_CHECK(again.Domains()[i]->domain == list.Domains()[i]->domain);
    FUZZ_CHECK(again.Domains()[i]->isDefault == list.Domains()[i]->isDefault);
  }
}

}  // namespace

TESSEL_FUZZ_TARGET(XmlFiles) {
  CheckConfiguration(data, size);
  CheckDomainList(data, size);
  CLanguageTable table;
  table.LoadXml(data, static_cast<int>(size));
  table.GetText(L"MSGBOX_DEFAULTCAPTION");
  ParseKeyValueXml(Platform::Utf8ToWide(Fuzz::Bytes(data, size)));
  return 0;
}

TESSEL_FUZZ_SEEDS(XmlFiles) {
  const std::string config = Folder() + "seed.cfg";
  std::remove(config.c_str());
  {
    CConfigMgr store;
    store.AddFile(Platform::Utf8ToWide(config).c_str(), L"", 0);
    store.SetString(L"config", L"language", L"ENG");
    store.SetString(L"Config", L"TraceLevel", L"8");
    store.SetString(L"url", L"domains", L"http://127.0.0.1/domains.xml");
  }
  const std::string domains = Folder() + "seed-domains.xml";
  CDomainList list;
  list.SetDefault(L"a.test");
  list.SetDefault(L"b.test");
  list.Save(Platform::Utf8ToWide(domains).c_str());
  return {ReadFile(config), ReadFile(domains),
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root><item key=\"K\" value=\"a\\r\\nb\"/></Root>"};
}

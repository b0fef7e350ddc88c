// The institution list as the login window reads it: the server's answer (the input, served by a
// test server on loopback) over a good local copy. Promises: a list is always read, since a good
// copy was there; and the local copy left behind reads as the very list that was read, so the
// next start shows the same institutions.
#include <tinyxml.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Common/SPItemList.h"
#include "FuzzFiles.h"
#include "FuzzTarget.h"
#include "Platform/kernel/CodePages.h"
#include "servers/http/HttpTestServer.h"

namespace {

std::string Folder() {
  static const std::string folder = Fuzz::OwnFolder("institutions-fuzz");
  return folder;
}

TestHttp::Server& Server() {
  static TestHttp::Server server;
  return server;
}

// A list as the server writes it.
std::string List(const std::vector<std::vector<std::pair<const char*, const char*>>>& items) {
  TiXmlDocument document;
  document.InsertEndChild(TiXmlDeclaration("1.0", "utf-8", ""));
  TiXmlElement root("Root");
  for (const auto& attributes : items) {
    TiXmlElement item("item");
    for (const auto& a : attributes) {
      if (std::string(a.first) == "name") item.InsertEndChild(TiXmlText(a.second));
      else item.SetAttribute(a.first, a.second);
    }
    root.InsertEndChild(item);
  }
  document.InsertEndChild(root);
  TiXmlPrinter printer;
  document.Accept(&printer);
  return printer.CStr();
}

const std::string& GoodList() {
  static const std::string list =
      List({{{"id", "7"}, {"suffix", "uni.edu"}, {"domain", "127.0.0.1"}, {"banner", "https://uni.test/b.png"},
             {"logo", "logo.png"}, {"bk", "bk.png"}, {"file", "fs.uni.edu"}, {"name", "Uni"}},
            {{"id", "8"}, {"domain", "college.test"}, {"name", "College & Co <ÄÖ>"}}});
  return list;
}

bool Same(const CSPItemList& a, const CSPItemList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Common::SPItem &x = *a[i], &y = *b[i];
    if (x.id != y.id || x.domain != y.domain || x.name != y.name || x.suffix != y.suffix || x.banner != y.banner ||
        x.background != y.background || x.file != y.file || x.logo != y.logo)
      return false;
  }
  return true;
}

}  // namespace

TESSEL_FUZZ_TARGET(InstitutionList) {
  const std::string path = Folder() + "ins.xml";
  const std::wstring wide = Platform::Utf8ToWide(path);
  Fuzz::WriteFile(path, GoodList());
  Server().SetRoute("/ins.xml", TestHttp::Response{200, {{"Content-Type", "text/xml"}}, Fuzz::Bytes(data, size)});
  CSPItemList list;
  FUZZ_CHECK(list.Load(Platform::Utf8ToWide(Server().Url("/ins.xml")).c_str(), wide.c_str()));
  CSPItemList again;
  FUZZ_CHECK(again.Load(L"", wide.c_str()));
  FUZZ_CHECK(Same(list, again));
  return 0;
}

TESSEL_FUZZ_SEEDS(InstitutionList) {
  return {GoodList(),
          List({{{"id", "A1"}, {"suffix", "A.Test"}, {"domain", "Host.A.Test"}, {"name", "\xE4\xB8\xAD\xE6\x96\x87"}},
                {{"id", "b"}, {"name", "&#233;t\xC3\xA9 \"q\" 'a'"}}}),
          "<Root><item id=\"e\" bk=\"&#xC9;\">&#233;t&#x4E2D;</item></Root>",
          "<Root/>",
          "<html><body>Not found</body></html>"};
}

#include "Updrift/ServerList.h"

#include <tinyxml.h>

#include "Common/Download.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"
#include "Updrift/Signature.h"
#include "Updrift/UpdateAddress.h"

namespace Updrift {

namespace {

// The text of the element's first child node; empty when the element or that node is missing.
std::wstring ChildText(const TiXmlElement* parent, const char* name) {
  const TiXmlElement* child = parent->FirstChildElement(name);
  const TiXmlNode* first = child ? child->FirstChild() : nullptr;
  const char* text = first ? first->Value() : nullptr;
  return Platform::Utf8ToWide(text ? text : "");
}

}  // namespace

bool ReadServerList(const std::string& text, HWND receiver, const UpdateSettings& settings,
                    std::vector<std::shared_ptr<CUpdriftServer>>& servers) {
  TiXmlDocument document;
  ParseUtf8Text(document, text);
  const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
  if (!root) return false;
  for (const TiXmlElement* item = root->FirstChildElement("Server"); item; item = item->NextSiblingElement()) {
    auto server = std::make_shared<CUpdriftServer>(receiver, settings);
    server->SetInstall(ChildText(item, "Install"), ChildText(item, "InstallMd5"));
    server->SetUpdateFolder(ChildText(item, "UpdateFolder"));
    servers.push_back(server);
  }
  return true;
}

ListLoad LoadServerList(const std::wstring& address, HWND receiver, const UpdateSettings& settings, bool signedOnly,
                        std::vector<std::shared_ptr<CUpdriftServer>>& servers) {
  if (!OnConfiguredHost(address, settings.server)) return ListLoad::kNoServers;
  const std::wstring file = DocumentDownloadFile();
  std::string text;
  if (signedOnly) {
    const SignedFetch fetched = DownloadSigned(address, file, settings.publicKey, text);
    if (fetched == SignedFetch::kNotSigned) return ListLoad::kUnsigned;
    if (fetched != SignedFetch::kFetched) return ListLoad::kNoServers;
  } else {
    if (!DownloadToFile(address.c_str(), file.c_str())) return ListLoad::kNoServers;
    text = ReadSmallFile(file, kMaxDownloadBytes);
  }
  const size_t before = servers.size();
  if (!ReadServerList(text, receiver, settings, servers)) return ListLoad::kNoServers;
  return servers.size() > before ? ListLoad::kLoaded : ListLoad::kNoServers;
}

}  // namespace Updrift

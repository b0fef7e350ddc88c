#include "Tessel/QRMessageLib/Quarne_Message_API.h"

#include <tinyxml.h>

#include <cstring>

#include "Common/Base64.h"
#include "Common/InetHttpSocket.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"

namespace {

const char kServiceNamespace[] = "http://tempuri.org/";
const wchar_t kSendImageHeaders[] =
    L"Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"http://tempuri.org/SendImage\"";
// The answer is a short envelope: anything larger or slower is not the service.
const DWORD kMaxAnswerBytes = 1024 * 1024;
const DWORD kAnswerTimeLimitMs = 120000;

void AddText(TiXmlElement& parent, const char* name, const std::string& text) {
  TiXmlElement child(name);
  child.InsertEndChild(TiXmlText(text.c_str()));
  parent.InsertEndChild(child);
}

std::string SendImageEnvelope(int userId, const wchar_t* extension, int width, int height, const unsigned char* data,
                              int size) {
  TiXmlElement call("SendImage");
  call.SetAttribute("xmlns", kServiceNamespace);
  AddText(call, "userId", std::to_string(userId));
  AddText(call, "ext", Platform::WideToUtf8(extension ? extension : L""));
  AddText(call, "width", std::to_string(width));
  AddText(call, "height", std::to_string(height));
  std::string encoded;
  if (data && size > 0) Base64Encode(data, static_cast<size_t>(size), encoded);
  AddText(call, "data", encoded);
  AddText(call, "size", std::to_string(size > 0 ? size : 0));
  TiXmlElement body("soap:Body");
  body.InsertEndChild(call);
  TiXmlElement envelope("soap:Envelope");
  envelope.SetAttribute("xmlns:soap", "http://schemas.xmlsoap.org/soap/envelope/");
  envelope.InsertEndChild(body);
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  envelope.Accept(&printer);
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + printer.CStr();
}

// The element of that local name (any namespace prefix) at or below `node`.
const TiXmlElement* FindLocal(const TiXmlElement* node, const char* name) {
  if (!node) return nullptr;
  const char* value = node->Value();
  const char* colon = std::strrchr(value, ':');
  if (std::strcmp(colon ? colon + 1 : value, name) == 0) return node;
  for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
    if (const TiXmlElement* found = FindLocal(child, name)) return found;
  return nullptr;
}

}  // namespace

Quarne_Message_API::Quarne_Message_API(const wchar_t* endpoint) : endpoint_(endpoint ? endpoint : L"") {}

Quarne_Message_API::~Quarne_Message_API() = default;

int Quarne_Message_API::SendImage(int userId, const wchar_t* extension, int width, int height,
                                  const unsigned char* data, int size, wchar_t** url) {
  const std::string request = SendImageEnvelope(userId, extension, width, height, data, size);
  CInetHttpSocket http;
  // A service that cannot be reached, or answers with a fault, gives no address.
  if (!http.Post(endpoint_.c_str(), request.data(), static_cast<int>(request.size()), kSendImageHeaders)) return 0;
  http.LimitBody(kMaxAnswerBytes, kAnswerTimeLimitMs);
  DWORD length = 0;
  const char* answer = http.ReadBody(&length);
  if (http.GetStatusCode() != 200 || !http.BodyComplete() || !answer) return 0;
  TiXmlDocument document;
  ParseXmlText(document, std::string(answer, length));
  const TiXmlElement* result = FindLocal(document.RootElement(), "SendImageResult");
  const char* text = result ? result->GetText() : nullptr;
  if (!text || !*text || !url) return 0;
  const std::wstring address = Platform::Utf8ToWide(text);
  wchar_t* copy = new wchar_t[address.size() + 1];
  std::wmemcpy(copy, address.c_str(), address.size() + 1);
  *url = copy;
  return 0;
}

void Quarne_Message_API::FreeData(void* data) { delete[] static_cast<wchar_t*>(data); }

#include "Common/SoapCall.h"

#include <tinyxml.h>

#include <cstring>

#include "Common/InetHttpSocket.h"
#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"

namespace {

const char kServiceNamespace[] = "http://tempuri.org/";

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

std::string SoapEnvelope(const char* method, const std::vector<SoapField>& fields) {
  TiXmlElement call(method);
  call.SetAttribute("xmlns", kServiceNamespace);
  for (const SoapField& field : fields) {
    TiXmlElement child(field.name);
    child.InsertEndChild(TiXmlText(field.text.c_str()));
    call.InsertEndChild(child);
  }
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

bool SoapCall(const wchar_t* endpoint, const char* method, const std::vector<SoapField>& fields,
              std::string& result, bool& hasResult, DWORD maxBytes) {
  result.clear();
  hasResult = false;
  const std::string request = SoapEnvelope(method, fields);
  const std::wstring headers = L"Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"" +
                               Platform::Utf8ToWide(kServiceNamespace) + Platform::Utf8ToWide(method) + L"\"";
  CInetHttpSocket http;
  if (!http.Post(endpoint, request.data(), static_cast<int>(request.size()), headers.c_str())) return false;
  http.LimitBody(maxBytes, kSoapAnswerTimeLimitMs);
  DWORD length = 0;
  const char* answer = http.ReadBody(&length);
  if (http.GetStatusCode() != 200 || !http.BodyComplete() || !answer) return false;
  TiXmlDocument document;
  ParseUtf8Text(document, std::string(answer, length));
  const TiXmlElement* found = FindLocal(document.RootElement(), (std::string(method) + "Result").c_str());
  const char* text = found ? found->GetText() : nullptr;
  hasResult = text && *text;
  if (hasResult) result = text;
  return true;
}

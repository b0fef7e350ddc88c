#include "servers/http/MeetingService.h"

#include <cstdlib>

namespace TestHttp {
namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The text of the first element of that name in the request, 0 when there is none.
int Field(const std::string& body, const std::string& name) {
  const size_t at = body.find("<" + name + ">");
  return at == std::string::npos ? 0 : std::atoi(body.c_str() + at + name.size() + 2);
}

Response Envelope(const std::string& body, int status = 200) {
  Response response;
  response.status = status;
  response.headers = {{"Content-Type", "text/xml; charset=utf-8"}};
  response.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                  "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
                  body + "</soap:Body></soap:Envelope>";
  return response;
}

}  // namespace

MeetingService::MeetingService(Server& server) : server_(server) {
  server_.SetHandler(kPath, [this](const RecordedRequest& request) { return Answer(request); });
}

std::string MeetingService::ClassXml(const Row& row) {
  std::string xml = "<root><row";
  for (const auto& [name, value] : row) xml += " " + name + "=\"" + Escaped(value) + "\"";
  return xml + "/></root>";
}

void MeetingService::SetClass(int meetingId, const Row& row) { SetInfoText(meetingId, ClassXml(row)); }

void MeetingService::SetInfoText(int meetingId, const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  infos_[meetingId] = text;
}

std::vector<std::pair<int, int>> MeetingService::Calls() const {
  std::lock_guard<std::mutex> hold(lock_);
  return calls_;
}

Response MeetingService::Answer(const RecordedRequest& request) {
  std::lock_guard<std::mutex> hold(lock_);
  const int meeting = Field(request.body, "meetId");
  calls_.emplace_back(Field(request.body, "userId"), meeting);
  if (failStatus_) {
    return Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>down</faultstring></soap:Fault>",
                    failStatus_);
  }
  const auto info = infos_.find(meeting);
  const std::string result = info == infos_.end() ? std::string() : Escaped(info->second);
  return Envelope("<GetInfoResponse xmlns=\"http://tempuri.org/\"><GetInfoResult>" + result +
                  "</GetInfoResult></GetInfoResponse>");
}

}  // namespace TestHttp

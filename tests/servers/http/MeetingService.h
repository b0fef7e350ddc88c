// The meeting web service for tests, on a route of the HTTP test server: it answers GetInfo (the
// call of QRMeetingLib) with the class information set for the asked meeting, escaped into the
// SOAP envelope as the service sends it, and an empty result for a meeting it knows nothing of.
#pragma once

#include <mutex>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "servers/http/HttpTestServer.h"

namespace TestHttp {

class MeetingService {
 public:
  typedef std::vector<std::pair<std::string, std::string>> Row;
  static constexpr const char* kPath = "/Meeting.asmx";

  explicit MeetingService(Server& server);

  std::string Url() const { return server_.Url(kPath); }
  // The class information of a meeting: one "row" of these attributes (UTF-8) under "root".
  void SetClass(int meetingId, const Row& row);
  // Any text as the meeting's class information, well-formed or not.
  void SetInfoText(int meetingId, const std::string& text);
  // The service fails: every call is answered with this status and a SOAP fault.
  void Fail(int status) { failStatus_ = status; }
  // (userId, meetId) of each call, in order.
  std::vector<std::pair<int, int>> Calls() const;

  static std::string ClassXml(const Row& row);

 private:
  Response Answer(const RecordedRequest& request);

  Server& server_;
  mutable std::mutex lock_;
  std::map<int, std::string> infos_;
  std::vector<std::pair<int, int>> calls_;
  int failStatus_ = 0;
};

}  // namespace TestHttp

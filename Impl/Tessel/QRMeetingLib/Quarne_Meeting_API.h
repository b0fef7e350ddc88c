// The client of the meeting web service: one object per service address, one SOAP call at a
// time. Texts it hands out belong to the library and go back through FreeData.
//
// The call (SOAP 1.1, namespace "http://tempuri.org/", SOAPAction "http://tempuri.org/GetInfo"):
//
//   <GetInfo xmlns="http://tempuri.org/"><userId>42</userId><meetId>7</meetId></GetInfo>
//
// answered by
//
//   <GetInfoResponse xmlns="http://tempuri.org/"><GetInfoResult>...</GetInfoResult></GetInfoResponse>
//
// whose result is the class information as XML text (escaped in the envelope): a "root" element
// with one "row" whose attributes describe the lesson ("meet_id", "class_title", "class_descp",
// "start_time", "duration", "bigcoursetypename", "smallcoursetypename", "lesson_web_path",
// "lesson_cover", "realname", "fullname", "web_path", "origin_head_pic_path"). An empty result
// means the service knows no class for the meeting.
#pragma once

#include <string>

#define QRMEETINGLIB_API __attribute__((visibility("default")))

class QRMEETINGLIB_API Quarne_Meeting_API {
 public:
  explicit Quarne_Meeting_API(const wchar_t* endpoint);
  ~Quarne_Meeting_API();
  Quarne_Meeting_API(const Quarne_Meeting_API&) = delete;
  Quarne_Meeting_API& operator=(const Quarne_Meeting_API&) = delete;

  // The class information of the meeting for the user. 0 when the service answered: *text then
  // receives a new UTF-8 text of the class information when the answer held one, and is left as
  // it was otherwise. -1 when the service could not be reached, answered with an error or a
  // fault, or its answer was too large or too slow.
  int GetInfo(int userId, int meetingId, char** text);
  void FreeData(void* data);

 private:
  std::wstring endpoint_;
};

#include "Tessel/QRMeetingLib/Quarne_Meeting_API.h"

#include <cstring>
#include <string>

#include "Common/SoapCall.h"

Quarne_Meeting_API::Quarne_Meeting_API(const wchar_t* endpoint) : endpoint_(endpoint ? endpoint : L"") {}

Quarne_Meeting_API::~Quarne_Meeting_API() = default;

int Quarne_Meeting_API::GetInfo(int userId, int meetingId, char** text) {
  const std::vector<SoapField> fields = {{"userId", std::to_string(userId)}, {"meetId", std::to_string(meetingId)}};
  std::string info;
  bool answered = false;
  if (!SoapCall(endpoint_.c_str(), "GetInfo", fields, info, answered)) return -1;
  if (!answered || !text) return 0;
  char* copy = new char[info.size() + 1];
  std::memcpy(copy, info.c_str(), info.size() + 1);
  *text = copy;
  return 0;
}

void Quarne_Meeting_API::FreeData(void* data) { delete[] static_cast<char*>(data); }

// One call of the system's SOAP web services (SOAP 1.1 over HTTP): the method's element in the
// services' namespace "http://tempuri.org/" with one child of text per field, posted with the
// method's SOAPAction; the answer's "<method>Result" element (any namespace prefix). The answers
// are short envelopes from outside: a larger or slower body is not taken.
#pragma once

#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

struct SoapField {
  const char* name;
  std::string text;  // UTF-8
};

const DWORD kMaxSoapAnswerBytes = 1024 * 1024;
const DWORD kSoapAnswerTimeLimitMs = 120000;

// The request's whole text, the XML declaration first.
std::string SoapEnvelope(const char* method, const std::vector<SoapField>& fields);

// True when the service answered 200 with a complete body within the bounds; `result` then holds
// the text of "<method>Result", and `hasResult` tells whether the answer had one with text.
bool SoapCall(const wchar_t* endpoint, const char* method, const std::vector<SoapField>& fields,
              std::string& result, bool& hasResult, DWORD maxBytes = kMaxSoapAnswerBytes);

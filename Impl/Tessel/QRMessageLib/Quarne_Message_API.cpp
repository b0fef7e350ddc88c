#include "Tessel/QRMessageLib/Quarne_Message_API.h"

#include <cwchar>

#include "Common/Base64.h"
#include "Common/SoapCall.h"
#include "Platform/kernel/CodePages.h"

Quarne_Message_API::Quarne_Message_API(const wchar_t* endpoint) : endpoint_(endpoint ? endpoint : L"") {}

Quarne_Message_API::~Quarne_Message_API() = default;

int Quarne_Message_API::SendImage(int userId, const wchar_t* extension, int width, int height,
                                  const unsigned char* data, int size, wchar_t** url) {
  std::string encoded;
  if (data && size > 0) Base64Encode(data, static_cast<size_t>(size), encoded);
  const std::vector<SoapField> fields = {
      {"userId", std::to_string(userId)},
      {"ext", Platform::WideToUtf8(extension ? extension : L"")},
      {"width", std::to_string(width)},
      {"height", std::to_string(height)},
      {"data", encoded},
      {"size", std::to_string(size > 0 ? size : 0)},
  };
  std::string address;
  bool answered = false;
  // A service that cannot be reached, or answers with a fault, gives no address.
  if (!SoapCall(endpoint_.c_str(), "SendImage", fields, address, answered) || !answered || !url) return 0;
  const std::wstring text = Platform::Utf8ToWide(address);
  wchar_t* copy = new wchar_t[text.size() + 1];
  std::wmemcpy(copy, text.c_str(), text.size() + 1);
  *url = copy;
  return 0;
}

void Quarne_Message_API::FreeData(void* data) { delete[] static_cast<wchar_t*>(data); }

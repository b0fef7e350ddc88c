// The client of the message web service: one object per service address, one SOAP call at a
// time. Texts it hands out belong to the library and go back through FreeData.
#pragma once

#include <string>

#define QRMESSAGELIB_API __attribute__((visibility("default")))

class QRMESSAGELIB_API Quarne_Message_API {
 public:
  explicit Quarne_Message_API(const wchar_t* endpoint);
  ~Quarne_Message_API();
  Quarne_Message_API(const Quarne_Message_API&) = delete;
  Quarne_Message_API& operator=(const Quarne_Message_API&) = delete;

  // Stores a picture for the user (its extension, the size it is shown at, its bytes). Always 0;
  // when the service answers with the picture's address, *url receives a new text holding it,
  // otherwise *url is left as it was.
  int SendImage(int userId, const wchar_t* extension, int width, int height, const unsigned char* data, int size,
                wchar_t** url);
  void FreeData(void* data);

 private:
  std::wstring endpoint_;
};

// The exceptions of the print processor's class library: every failure of its streams, pictures
// and conversions is raised as an Exception that carries the text a person is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace Vcl {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::wstring& message);
  const std::wstring& Message() const { return message_; }

 private:
  std::wstring message_;
};

// Streams: a file that cannot be created or opened, a read or a write that moves fewer bytes.
class EStreamError : public Exception {
  using Exception::Exception;
};
class EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
  using EStreamError::EStreamError;
};
// A picture that cannot be made or written.
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};
// A text that is no number.
class EConvertError : public Exception {
  using Exception::Exception;
};

// The decimal integer of `text` (digits with an optional sign, nothing else); raises
// EConvertError "'<text>' is not a valid integer value" otherwise, or when it does not fit.
int StrToInt(const std::wstring& text);
// The system's message text for an error number, without its line end.
std::wstring SysErrorMessage(unsigned code);

}  // namespace Vcl

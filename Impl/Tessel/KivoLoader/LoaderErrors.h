// The loader's result codes and the texts its log gives them.
#pragma once

#include <string>

namespace KivoLoader {

enum Result : int {
  kOk = 0,
  kInvalidParam = -102,
  kLoadDllFailed = -107,
  kProcAddressNull = -108,
  kShellLaunchFailed = -114,
  kFileNotExist = -115,
  kRegisterFailed = -117,
};

// "[Error]: ...---(ErrorCode:<code>)" of the code; the text of an unknown code for any other.
std::wstring ErrorText(int code);

}  // namespace KivoLoader

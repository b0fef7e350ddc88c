#include "Tessel/KivoLoader/LoaderErrors.h"

#include <cwchar>

namespace KivoLoader {

namespace {

struct Entry {
  int code;
  const wchar_t* format;
};

// The texts are shared with the system's other link programs, so codes this loader never
// produces are here too.
const Entry kTexts[] = {
    {0, L"[Error]: Operation successful!---(ErrorCode:%d)"},
    {-101, L"[Error]: Client is not runing!---(ErrorCode:%d)"},
    {-102, L"[Error]: The param input is invalid!---(ErrorCode:%d)"},
    {-104, L"[Error]: Exe is not connecting with Pellam Ext!---(ErrorCode:%d)"},
    {-105, L"[Error]: Send Cmd to Pellam Ext Failed!---(ErrorCode:%d)"},
    {-106, L"[Error]: Encode string Failed!---(ErrorCode:%d)"},
    {-107, L"[Error]: Load DLL Failed!---(ErrorCode:%d)"},
    {-108, L"[Error]: The proc Addr of this function is Null !---(ErrorCode:%d)"},
    {-110, L"[Error]: Init MFC Failed!---(ErrorCode:%d)"},
    {-112, L"[Error]: Client Not Run ,dofunc param is writen to reg---(ErrorCode:%d)"},
    {-113, L"[Error]: Connect to KivoPipe Timeout---(ErrorCode:%d)"},
    {-114, L"[Error]: Shell Launch Pellam client Failed!---(ErrorCode:%d)"},
    {-115, L"[Error]: Exectue File Not exist---(ErrorCode:%d)"},
    {-116, L"[Error]: OPeration TimeOut!---(ErrorCode:%d)"},
    {-117, L"[Error]: Register DLL Failed!---(ErrorCode:%d)"},
    {-118, L"[Error]: This Program can not support this Cmdline---(ErrorCode:%d)"},
    {-119, L"[Error]: Pellam APP is not installed ---(ErrorCode:%d)"},
};

}  // namespace

std::wstring ErrorText(int code) {
  const wchar_t* format = L"[Error]: Invalid Error Code--(ErrorCode:%d)";
  for (const Entry& entry : kTexts) {
    if (entry.code == code) format = entry.format;
  }
  wchar_t text[128];
  swprintf(text, sizeof(text) / sizeof(text[0]), format, code);
  return text;
}

}  // namespace KivoLoader

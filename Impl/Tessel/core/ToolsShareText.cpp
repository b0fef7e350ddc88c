#include <map>

#include "Common/LanguageTable.h"
#include "Tessel/core/Tools.h"

std::wstring CTools::GetShareFileErrorText(int code) {
  static const std::map<int, const wchar_t*> kKeys = {
      {0, L"ERROR_SF_SUCCESS"},           {4097, L"ERROR_SF_ZIPFILE"},       {4098, L"ERROR_SF_ZIPFAILED"},
      {4099, L"ERROR_SF_UNZIP"},          {4100, L"ERROR_SF_UNZIPFAILED"},   {4101, L"ERROR_SF_INVALIDFILE"},
      {4102, L"ERROR_SF_UPLOAD"},         {4103, L"ERROR_SF_UPLOADFAILED"},  {4104, L"ERROR_SF_DOWNLOAD"},
      {4105, L"ERROR_SF_DOWNLOADFAILED"}, {4106, L"ERROR_SF_COPYFAILED"},    {4107, L"ERROR_SF_INVALIDSERVER"},
      {4108, L"ERROR_SF_CREATEPROCFAILED"}, {4110, L"ERROR_SF_CONVERTPPT"},  {4112, L"ERROR_SF_PRINTFILE"},
      {4113, L"ERROR_SF_TIMEOUT"},        {4128, L"MSG_INIT_MEETINFO"},      {4129, L"MSG_CONNECT_SVR"},
  };
  const auto found = kKeys.find(code);
  return GetLanguageTable().GetText(found == kKeys.end() ? L"" : found->second);
}

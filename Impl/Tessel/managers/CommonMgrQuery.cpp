#include "Tessel/managers/CommonMgrQuery.h"

#include "Common/LogHelper.h"
#include "Platform/kernel/CodePages.h"

namespace CommonMgrQuery {

void LogError(const wchar_t* method, const IBPP::Exception& e) {
  CLogHelper::Log(1, method, L"Error %ls", Platform::Utf8ToWide(e.what()).c_str());
}

}  // namespace CommonMgrQuery

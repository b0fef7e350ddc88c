#include "Platform/office/Office.h"

#include <unistd.h>

#include <mutex>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Processes.h"

namespace Platform {
namespace office {
namespace {

std::mutex g_lock;
std::wstring g_program;

// A name without a folder comes from PATH; a path is taken when it names a program.
std::wstring Resolve(const std::wstring& program) {
  const std::string name = WideToUtf8(program);
  if (program.find(L'/') == std::wstring::npos) return Utf8ToWide(FindOnPath(name));
  return access(name.c_str(), X_OK) == 0 ? program : std::wstring();
}

}  // namespace

void SetOfficeProgram(const std::wstring& program) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_program = program;
}

std::wstring OfficeProgram() {
  std::lock_guard<std::mutex> guard(g_lock);
  return Resolve(g_program.empty() ? L"soffice" : g_program);
}

bool OfficeAvailable() { return !OfficeProgram().empty(); }

std::wstring GhostscriptProgram() { return Resolve(L"gs"); }

}  // namespace office
}  // namespace Platform

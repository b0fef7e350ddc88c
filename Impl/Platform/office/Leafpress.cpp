#include "Platform/office/Leafpress.h"

#include <cstdio>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Debug.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Folders.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Sync.h"
#include "Platform/office/DocumentPrinter.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Window.h"

namespace Platform {
namespace office {
namespace {

const wchar_t kReleaseEvent[] = L"Global\\EVENT_Leafpress";
const wchar_t* const kReceivers[] = {L"WQ-PD Classroom", L"WQ-PD Assistant"};

const char kUsage[] =
    "Usage: Leafpress -word|-ppt|-html <document>\n"
    "Prints the document into a multi-page TIFF file in the printer's folder (vaneprint of the\n"
    "local application data's Temp), hands the file's path to the classroom client and waits for\n"
    "the client's release (the event Global\\EVENT_Leafpress), at most two minutes.\n"
    "  --help  shows this text\n"
    "Exit codes: 0 printed and released, 1 not printed, 2 bad command line, 3 no client to receive\n"
    "the pages, 4 not released in time.\n";

bool IsKind(const std::wstring& argument) {
  return argument == L"-word" || argument == L"-ppt" || argument == L"-html";
}

int Usage(FILE* stream, int code) {
  fputs(kUsage, stream);
  return code;
}

HWND FindReceiver(const wchar_t* name) {
  HWND window = FindWindowW(name, nullptr);
  return window ? window : FindWindowW(nullptr, name);
}

// Hands the path to the receivers; how many there were.
int HandToReceivers(const std::wstring& path) {
  std::string ansi = WideToUtf8(path);
  int handed = 0;
  for (const wchar_t* name : kReceivers) {
    HWND receiver = FindReceiver(name);
    if (!receiver) continue;
    COPYDATASTRUCT copy{};
    copy.dwData = 0;
    copy.cbData = static_cast<DWORD>(ansi.size() + 1);
    copy.lpData = &ansi[0];
    SendMessageW(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
    ++handed;
  }
  return handed;
}

}  // namespace

std::wstring PrinterFolder() {
  wchar_t local[4096] = L"";
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local))) return std::wstring();
  const std::wstring folder = std::wstring(local) + L"/Temp/vaneprint/";
  for (size_t slash = folder.find(L'/', 1); slash != std::wstring::npos; slash = folder.find(L'/', slash + 1)) {
    CreateDirectoryW(folder.substr(0, slash).c_str(), nullptr);
  }
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? folder : std::wstring();
}

bool AwaitRelease(HANDLE release, DWORD limitMs) { return WaitForSingleObject(release, limitMs) == WAIT_OBJECT_0; }

int RunLeafpress(const std::vector<std::wstring>& arguments) {
  if (!arguments.empty() && arguments[0] == L"--help") return Usage(stdout, kPrintedAndReleased);
  if (arguments.size() != 2 || !IsKind(arguments[0]) || arguments[1].empty()) return Usage(stderr, kBadCommandLine);
  // Made before the pages are handed over, so that a release that comes at once is not missed.
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, kReleaseEvent);
  const std::wstring folder = PrinterFolder();
  const std::wstring pages = folder.empty() ? std::wstring() : PrintToPages(arguments[1], folder);
  int code = kPrintedAndReleased;
  if (pages.empty()) {
    code = kNotPrinted;
  } else if (HandToReceivers(pages) == 0) {
    // Pages nobody took would only wait there for the client to clear the folder.
    OutputDebugStringW(L"Leafpress: no classroom client received the pages\n");
    DeleteFileW(pages.c_str());
    code = kNoReceiver;
  } else if (!release || !AwaitRelease(release, kReleaseLimitMs)) {
    OutputDebugStringW(L"Leafpress: the client did not release the tool in time\n");
    code = kNotReleased;
  }
  if (release) CloseHandle(release);
  return code;
}

}  // namespace office
}  // namespace Platform

// Stands in for the document-printing tool: "Leafpress -word|-ppt <document>". It prints the
// document as one page image into the printer's folder, hands the page to the client's file
// receiver as the print processor does, and waits for the client to release it through the named
// event "Global\EVENT_Leafpress" (then it leaves "<page>.released"). A document that begins with
// "silent" is never answered. Every start leaves "<document>.printing".
#include <clocale>
#include <fstream>
#include <iterator>
#include <string>

#include "Common/Paths.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  if (argc != 3) return 2;
  const std::string document = argv[2];
  WriteAll(document + ".printing", argv[1]);
  if (ReadAll(document).compare(0, 6, "silent") == 0) return 0;
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, L"Global\\EVENT_Leafpress");
  const std::wstring name = GetFileNameFromPath(Platform::Utf8ToWide(document).c_str());
  std::string page = Platform::WideToUtf8(GetTempFolder(L"vaneprint") + name) + "_001.bmp";
  WriteAll(page, "page of " + ReadAll(document));
  HWND receiver = FindWindowW(L"WQ-PD Classroom", nullptr);
  if (!receiver) return 3;
  COPYDATASTRUCT copy{};
  copy.dwData = 0;
  copy.cbData = static_cast<DWORD>(page.size() + 1);
  copy.lpData = &page[0];
  SendMessageW(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  if (WaitForSingleObject(release, 20000) != WAIT_OBJECT_0) return 4;
  WriteAll(page + ".released", "");
  return 0;
}

// Stands in for the slide-deck converter: "deckfold <deck> <target>" writes "PPT:" and the deck's
// bytes to the target and hands the target to the client's file receiver (dwData 1001). A deck
// that begins with "silent" is never answered.
#include <clocale>
#include <fstream>
#include <iterator>
#include <string>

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
  const std::string deck = argv[1];
  std::string target = argv[2];
  if (ReadAll(deck).compare(0, 6, "silent") == 0) return 0;
  WriteAll(target, "PPT:" + ReadAll(deck));
  HWND receiver = FindWindowW(L"WQ-PD Classroom", nullptr);
  if (!receiver) return 3;
  COPYDATASTRUCT copy{};
  copy.dwData = 1001;
  copy.cbData = static_cast<DWORD>(target.size() + 1);
  copy.lpData = &target[0];
  SendMessageW(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  return 0;
}

// The client's own start-up, loop and release, with one window of ours whose first message
// throws while the loop runs: what the client does when an exception escapes Run.
// ThrowingClient <program folder> standard|other; the client's exit code, or 70 when the
// loop was left registered.
#include <clocale>
#include <stdexcept>
#include <string>

#include "Platform/kernel/Kernel.h"
#include "Platform/user/AtlWindow.h"
#include "Platform/user/User.h"
#include "Tessel/main/Client.h"

namespace {

const int kLoopLeftRegistered = 70;

class Thrower : public ATL::CWindowImpl<Thrower, ATL::CWindow, ATL::CWinTraits<0x06CF0000, 0>> {
 public:
  DECLARE_WND_CLASS_EX(L"ThrowingClientWindow", 0, COLOR_WINDOW + 1)
  explicit Thrower(bool standard) : standard_(standard) { Create(nullptr, RECT{0, 0, 1, 1}); }
  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT&, DWORD) override {
    if (message != kThrow) return FALSE;
    if (standard_) throw std::runtime_error("a window failed: Gr\xC3\xB6\xC3\x9F" "e");
    throw 42;
  }
  static constexpr UINT kThrow = WM_APP + 1;

 private:
  bool standard_;
};

}  // namespace

int main(int argc, char** argv) {
  setlocale(LC_ALL, "C.UTF-8");
  if (argc < 3) return 64;
  Platform::SetModuleFolder(Platform::Utf8ToWide(argv[1]) + L"/");
  Thrower thrower(std::string(argv[2]) == "standard");
  // Queued now, so it is the loop inside Run that delivers it.
  PostMessageW(thrower.m_hWnd, Thrower::kThrow, 0, 0);
  std::wstring commandLine;
  const int code = wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
  // The loop that the exception left is no longer the thread's registered loop.
  return WTL::CAppModule().GetMessageLoop() ? kLoopLeftRegistered : code;
}

#include "support/CommandLoop.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"

namespace TestEnv {

namespace {

const UINT kMsgLine = WM_APP + 1;
const wchar_t kClass[] = L"TestCommandLoop";

const std::function<bool(const std::string&)>* g_run = nullptr;

LRESULT CALLBACK CommandProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kMsgLine) return DefWindowProcW(window, message, wParam, lParam);
  std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(lParam));
  if (!(*g_run)(*line)) {
    PostQuitMessage(0);
    return 0;
  }
  EndAnswer();
  return 0;
}

HWND CreateCommandWindow() {
  WNDCLASSEXW commands{};
  commands.cbSize = sizeof commands;
  commands.lpfnWndProc = &CommandProc;
  commands.lpszClassName = kClass;
  RegisterClassExW(&commands);
  return CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

void Answer(const std::string& line) { std::printf("%s\n", line.c_str()); }

void Answer(const std::wstring& line) { Answer(Platform::WideToUtf8(line)); }

void EndAnswer() {
  std::printf("%s\n", kAnswerEnd);
  std::fflush(stdout);
}

bool RunCommandLoop(const std::function<bool(const std::string& line)>& run) {
  HWND commands = CreateCommandWindow();
  if (!commands) return false;
  g_run = &run;
  // Lines are read on a thread of their own and run on the window thread, between messages.
  std::thread reader([commands] {
    std::string line;
    while (std::getline(std::cin, line)) PostMessageW(commands, kMsgLine, 0, reinterpret_cast<LPARAM>(new std::string(line)));
    PostMessageW(commands, kMsgLine, 0, reinterpret_cast<LPARAM>(new std::string(kQuitCommand)));
  });
  reader.detach();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  g_run = nullptr;
  DestroyWindow(commands);
  return true;
}

}  // namespace TestEnv

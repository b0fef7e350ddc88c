#include "Updrift/UpdriftApp.h"

#include <memory>

#include "Platform/kernel/Com.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/LastError.h"
#include "Platform/kernel/Sync.h"
#include "Platform/resources/Resources.h"
#include "Platform/user/MessageLoop.h"
#include "Updrift/Stragglers.h"

namespace Updrift {

const wchar_t kMutexName[] = L"_Updrift_Mutex_";

namespace {

// Long enough for a transfer to notice its cancellation between two reads.
const DWORD kServerStopMs = 35000;

// "CHS.xml" and so on, of type xml; a language of no table leaves the table empty.
bool LoadLanguage(CLanguageTable& texts) {
  const std::wstring name = GetLanguageCode(0) + L".xml";
  const size_t dot = name.rfind(L'.');
  HRSRC found = FindResourceW(nullptr, name.substr(0, dot).c_str(), name.substr(dot + 1).c_str());
  const DWORD size = found ? SizeofResource(nullptr, found) : 0;
  if (size == 0) return true;
  return texts.LoadXml(LockResource(LoadResource(nullptr, found)), static_cast<int>(size)) != 0;
}

int RunWindow(const UpdateOrder& order) {
  WTL::CMessageLoop loop;
  WTL::CAppModule().AddMessageLoop(&loop);
  auto frame = std::make_shared<CMainFrame>(GetLanguageTable(), &order, ReadInstalledSettings());
  frame->Create();
  const int exitCode = loop.Run();
  WTL::CAppModule().RemoveMessageLoop();
  // A worker that does not end is kept, never freed under its running thread.
  if (!frame->StopServers(kServerStopMs)) KeepForever(frame);
  return exitCode;
}

}  // namespace

bool ReadOrder(const std::wstring& commandLine, UpdateOrder& order) {
  CCmdLine parser;
  if (parser.Parse(LowerAscii(commandLine)) <= 0) return false;
  order.type = static_cast<int>(std::wcstol(parser.GetValue(L"type").c_str(), nullptr, 10));
  order.server = parser.GetValue(L"server");
  return true;
}

bool StartupCheck(HANDLE& mutex, CLanguageTable& texts) {
  mutex = CreateMutexW(nullptr, FALSE, kMutexName);
  if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return false;
  return LoadLanguage(texts);
}

int RunUpdrift(const std::wstring& commandLine) {
  UpdateOrder order;
  if (!ReadOrder(commandLine, order)) return 0;
  CoInitialize(nullptr);
  HANDLE mutex = nullptr;
  const int exitCode = StartupCheck(mutex, GetLanguageTable()) ? RunWindow(order) : 0;
  if (mutex) CloseHandle(mutex);
  CoUninitialize();
  return exitCode;
}

}  // namespace Updrift

#include "Tessel/deckfold/ConvertDeck.h"

#include <cstring>
#include <memory>

#include "Platform/kernel/Com.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Debug.h"
#include "Platform/kernel/Files.h"
#include "Platform/kernel/Handles.h"
#include "Platform/kernel/Threads.h"
#include "Platform/ole/DispatchDriver.h"
#include "Platform/user/MessageQueue.h"
#include "Platform/user/Messages.h"
#include "Platform/user/Window.h"

namespace {

const wchar_t kApplication[] = L"Powerpoint.Application";
const wchar_t kReceiverClass[] = L"WQ-PD Classroom";
const int kPathBuffer = 260;

// The presentation application's dispatch ids.
const DISPID kVisible = 2030;
const DISPID kPresentations = 2001;
const DISPID kDisplayAlerts = 2029;
const DISPID kQuit = 2021;
const DISPID kOpen = 2005;
const DISPID kSaveAs = 2036;
const DISPID kClose = 2039;
const LONG kOlderFormat = 1;

using Platform::VariantOf;

// The object a call answered with, into `driver`.
bool TakeObject(HRESULT answer, VARIANT& result, COleDispatchDriver& driver) {
  if (answer != S_OK || result.vt != VT_DISPATCH || !result.pdispVal) {
    VariantClear(&result);
    return false;
  }
  driver.AttachDispatch(result.pdispVal, TRUE);
  return true;
}

bool Failed(const wchar_t* step, HRESULT answer) {
  if (answer == S_OK) return false;
  wchar_t line[96];
  swprintf(line, 96, L"deckfold: %ls failed (0x%08X)\n", step, static_cast<unsigned>(answer));
  OutputDebugStringW(line);
  return true;
}

// Opens the deck, saves it as the target and closes it; true when every call succeeded.
bool OpenAndSave(COleDispatchDriver& application, const ConversionRequest& request) {
  if (Failed(L"Visible", application.SetProperty(kVisible, VariantOf(1)))) return false;
  VARIANT result;
  VariantInit(&result);
  COleDispatchDriver presentations;
  if (!TakeObject(application.GetProperty(kPresentations, &result), result, presentations)) return false;
  VariantInit(&result);
  COleDispatchDriver presentation;
  const HRESULT opened = presentations.InvokeHelper(
      kOpen, DISPATCH_METHOD, &result, {VariantOf(request.source.c_str()), VariantOf(0), VariantOf(-1), VariantOf(-1)});
  if (Failed(L"Open", opened) || !TakeObject(opened, result, presentation)) return false;
  bool saved = !Failed(L"DisplayAlerts", application.SetProperty(kDisplayAlerts, VariantOf(2)));
  if (saved) {
    saved = !Failed(L"SaveAs", presentation.InvokeHelper(kSaveAs, DISPATCH_METHOD, nullptr,
                                                         {VariantOf(request.target.c_str()), VariantOf(kOlderFormat),
                                                          VariantOf(1)}));
  }
  const bool closed = !Failed(L"Close", presentation.InvokeHelper(kClose, DISPATCH_METHOD, nullptr));
  return saved && closed;
}

bool Convert(const ConversionRequest& request) {
  COleDispatchDriver application;
  HRESULT created = S_OK;
  if (!application.CreateDispatch(kApplication, &created)) {
    Failed(L"Starting the presentation application", created);
    return false;
  }
  const bool saved = OpenAndSave(application, request);
  // Whatever happened, the application this conversion started does not stay behind.
  const bool quit = !Failed(L"Quit", application.InvokeHelper(kQuit, DISPATCH_METHOD, nullptr));
  return saved && quit;
}

bool IsWrittenFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFile(const std::wstring& path) { return !path.empty() && IsWrittenFile(path); }

}  // namespace

HANDLE StartConversion(const std::wstring& source, const std::wstring& target, bool wait) {
  if (!IsExistingFile(source)) return nullptr;
  auto* request = new ConversionRequest{source, target};
  HANDLE thread = CreateThread(nullptr, 0, &ConvertDeck, request, 0, nullptr);
  if (!thread) {
    delete request;
    return nullptr;
  }
  if (wait && WaitForSingleObject(thread, kConversionWaitMs) != WAIT_OBJECT_0) {
    OutputDebugStringW(L"deckfold: the conversion did not end in time\n");
  }
  return thread;
}

DWORD ConvertDeck(LPVOID parameter) {
  std::unique_ptr<ConversionRequest> request(static_cast<ConversionRequest*>(parameter));
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (!request->source.empty() && !request->target.empty() && Convert(*request) && IsWrittenFile(request->target)) {
    NotifyReceiver(request->target);
  }
  CoUninitialize();
  return 0;
}

bool NotifyReceiver(const std::wstring& path) {
  HWND receiver = FindWindowW(kReceiverClass, nullptr);
  if (!receiver) return false;
  char buffer[kPathBuffer] = {};
  // The length with its NUL, or 0 when it does not fit.
  const int needed = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0 || needed > kPathBuffer) {
    OutputDebugStringW((L"deckfold: the path is too long to hand over: " + path + L"\n").c_str());
    return false;
  }
  WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, buffer, kPathBuffer, nullptr, nullptr);
  COPYDATASTRUCT copy{};
  copy.dwData = 0;
  copy.cbData = static_cast<DWORD>(strlen(buffer) + 1);
  copy.lpData = buffer;
  SendMessageW(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  return true;
}

#include "Tessel/meeting/VidoraImpl.h"

#include <map>
#include <mutex>

#include "Common/LogHelper.h"
#include "Platform/kernel/Modules.h"
#include "Tessel/libvidora/Vidora.h"

namespace MEET {

struct VidoraFunctions {
  decltype(&Vidora_Enviroment_Init) init = nullptr;
  decltype(&Vidora_Enviroment_Free) free = nullptr;
  decltype(&Vidora_Create) create = nullptr;
  decltype(&Vidora_Delete) destroy = nullptr;
  decltype(&Vidora_Startup) startup = nullptr;
  decltype(&Vidora_Shutdown) shutdown = nullptr;
  decltype(&Vidora_StartRecord) startRecord = nullptr;
  decltype(&Vidora_StopRecord) stopRecord = nullptr;
};

namespace {

template <class F>
bool Bind(HMODULE module, WORD ordinal, F* function) {
  FARPROC found = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
  *function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(found));
  return *function != nullptr;
}

// A library once bound stays loaded for the life of the process, as one bound at load time does.
const VidoraFunctions* BindLibrary(const std::wstring& library) {
  static std::mutex lock;
  // Never destroyed, like the libraries it binds: an object still recording at exit may use it.
  static auto& bound = *new std::map<std::wstring, const VidoraFunctions*>;
  std::lock_guard<std::mutex> guard(lock);
  const auto known = bound.find(library);
  if (known != bound.end()) return known->second;
  const VidoraFunctions* result = nullptr;
  if (HMODULE module = LoadLibraryW(library.c_str())) {
    auto* functions = new VidoraFunctions;
    if (Bind(module, 1, &functions->init) && Bind(module, 2, &functions->free) && Bind(module, 3, &functions->create) &&
        Bind(module, 4, &functions->destroy) && Bind(module, 5, &functions->startup) &&
        Bind(module, 6, &functions->shutdown) && Bind(module, 7, &functions->startRecord) &&
        Bind(module, 8, &functions->stopRecord)) {
      result = functions;
    } else {
      delete functions;
      FreeLibrary(module);
    }
  }
  if (!result) CLogHelper::Log(1, L"CVidoraImpl::CVidoraImpl()", L"Cannot bind the recording library %ls", library.c_str());
  bound[library] = result;
  return result;
}

}  // namespace

CVidoraImpl::CVidoraImpl(const wchar_t* library) : functions_(BindLibrary(library ? library : L"")) {}

CVidoraImpl::~CVidoraImpl() { StopRecord(); }

void CVidoraImpl::StartRecord(const wchar_t* path, int32_t sampleRate, int32_t channels, int32_t left, int32_t top,
                              int32_t width, int32_t height, int32_t cameraWidth, int32_t cameraHeight,
                              int32_t outputWidth, int32_t outputHeight, int32_t setting, int32_t frameRate) {
  if (recorder_ || !functions_) return;
  recorder_ = std::make_unique<Recorder>();
  functions_->init();
  recorder_->handle = functions_->create(sampleRate, channels, left, top, width, height, cameraWidth, cameraHeight,
                                         outputWidth, outputHeight, setting, frameRate);
  if (recorder_->handle) {
    functions_->startup(recorder_->handle);
    functions_->startRecord(recorder_->handle, path, 1);
    return;
  }
  functions_->free();
  recorder_.reset();
}

void CVidoraImpl::StopRecord() {
  if (!recorder_) return;
  if (void* handle = recorder_->handle) {
    // No capture thread writes once shut down, so the file closes whole before the handle goes.
    functions_->shutdown(handle);
    functions_->stopRecord(handle);
    functions_->destroy(handle);
    recorder_->handle = nullptr;
  }
  functions_->free();
  recorder_.reset();
}

}  // namespace MEET

#include "Platform/webbrowser/WebKitLibrary.h"

#include <dlfcn.h>

#include <string>

#include "Platform/kernel/Debug.h"

namespace Platform {
namespace web {
namespace {

const char kLibrary[] = "libwebkit2gtk-4.1.so.0";

WebKitLibrary g_library;

// The functions of JavaScriptCore come with WebKit, a library it depends on.
bool Resolve(void* handle) {
  bool all = true;
  auto find = [&](auto& pointer, const char* name) {
    pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(handle, name));
    if (pointer) return;
    OutputDebugStringA((std::string("webbrowser: WebKit lacks ") + name + "\n").c_str());
    all = false;
  };
#define TESSEL_WEBKIT_FIND(name) find(g_library.name, #name);
  TESSEL_WEBKIT_FUNCTIONS(TESSEL_WEBKIT_FIND)
#undef TESSEL_WEBKIT_FIND
  return all;
}

bool Load() {
  void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    const char* why = dlerror();
    OutputDebugStringA((std::string("webbrowser: WebKit cannot be loaded: ") + (why ? why : "") + "\n").c_str());
    return false;
  }
  return Resolve(handle);  // the library stays for the life of the process, as its types do
}

}  // namespace

// Only the display's thread makes browsers; the static makes the load happen once all the same.
bool LoadWebKit() {
  static const bool loaded = Load();
  return loaded;
}

const WebKitLibrary& WebKit() { return g_library; }

}  // namespace web
}  // namespace Platform

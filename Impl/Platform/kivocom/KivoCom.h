// The registration library of the kivo: link protocol, bound at run time by name
// ("DllRegisterServer", "DllUnregisterServer"). Registration is the user's own: a desktop entry in
// the user's applications folder that starts the loader beside this library with the link, made
// the default handler of x-scheme-handler/kivo with xdg-mime (the desktop's own tool, so every
// desktop finds it). Unregistering removes the entry and the association.
#pragma once

#include "Platform/kernel/Folders.h"

extern "C" {
// S_OK, or E_FAIL when the entry could not be written or made the default.
__attribute__((visibility("default"))) HRESULT DllRegisterServer();
// S_OK, also when nothing was registered; E_FAIL when the entry or association could not go.
__attribute__((visibility("default"))) HRESULT DllUnregisterServer();
}

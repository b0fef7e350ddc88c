// The screen-cast library's exports: plain functions, bound by the client by ordinal (1 to 8 in
// the order below, in the library's ordinal table) or by name. Addresses and ports are in network
// byte order. Every call does nothing while the library is not initialised.
#pragma once

#include <cstdint>

#include "Platform/kernel/WinTypes.h"

struct HWND__;
typedef HWND__* HWND;

#define KIVOCAST2_API extern "C" __attribute__((visibility("default")))

// Counts the caller in; the first call starts the library (its own network engine). Whether the
// library runs after the call.
KIVOCAST2_API BOOL KivoCast2_Init();
// Counts the caller out; the last call closes every session and stops the library.
KIVOCAST2_API void KivoCast2_Release();
// Opens session `session` to the cast server, through the relay when relayIp is not 0; true also
// when that session is already open (the arguments are then ignored).
KIVOCAST2_API BOOL KivoCast2_CreateSession(uint32_t user, uint32_t session, uint32_t castIp, uint32_t castPort,
                                           uint32_t relayIp, uint32_t relayPort);
KIVOCAST2_API void KivoCast2_DestroySession(uint32_t session);
// The results tell whether the session exists and the operation started; the client reads none.
KIVOCAST2_API uint32_t KivoCast2_CaptureWindow(uint32_t session, HWND window);
KIVOCAST2_API uint32_t KivoCast2_CaptureRect(uint32_t session, const RECT* rect);
KIVOCAST2_API uint32_t KivoCast2_CaptureWebcam(uint32_t session, const wchar_t* device);
KIVOCAST2_API uint32_t KivoCast2_PlaySession(uint32_t session, HWND window);

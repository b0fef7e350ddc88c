// The recording library's interface: one recording of a desktop region (optionally with a camera
// picture) and the default microphone into an MP4 file is one handle. Its functions are exported
// by name and by ordinal (1 and 2 the same entry, then 3 to 9 in the order below); none reports an
// error except creation, and each does nothing for a null handle.
#pragma once

#include <cstdint>

extern "C" {

typedef void* VidoraHandle;
typedef void (*VidoraSoundCallback)(const void* data, int32_t length);
typedef void (*VidoraFrameCallback)(const void* data, int32_t length, bool key);

void Vidora_Enviroment_Init();
void Vidora_Enviroment_Free();
// Sample rate, channels; region left, top, width, height (the desktop is recorded when both sides
// are positive); camera width, height (the camera is on when both are positive); output width,
// height (0 takes the source's); writer setting (the video bit rate in kbit/s); frames per second.
// Null when neither the desktop nor a camera is on.
VidoraHandle Vidora_Create(int32_t sampleRate, int32_t channels, int32_t left, int32_t top, int32_t width,
                           int32_t height, int32_t cameraWidth, int32_t cameraHeight, int32_t outputWidth,
                           int32_t outputHeight, int32_t setting, int32_t frameRate);
// Stops as Vidora_Shutdown does and destroys the recording; an open file must be closed first.
void Vidora_Delete(VidoraHandle handle);
void Vidora_Startup(VidoraHandle handle);
void Vidora_Shutdown(VidoraHandle handle);
// Opens the MP4 file (the flag is not used); nothing while a file is open or an open failed.
void Vidora_StartRecord(VidoraHandle handle, const wchar_t* path, int32_t flag);
void Vidora_StopRecord(VidoraHandle handle);
// Either callback may be null; both get what is written, also while no file is open.
void Vidora_SetCallback(VidoraHandle handle, VidoraSoundCallback sound, VidoraFrameCallback frame);
}

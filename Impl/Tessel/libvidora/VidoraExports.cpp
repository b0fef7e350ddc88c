#include <new>

#include "Platform/kernel/Modules.h"
#include "Tessel/libvidora/LiveEncoder.h"
#include "Tessel/libvidora/Vidora.h"

namespace {

CLiveEncoder* EncoderOf(VidoraHandle handle) { return static_cast<CLiveEncoder*>(handle); }

}  // namespace

// Nothing to set up or tear down: the platform layer is the process's own.
void Vidora_Enviroment_Init() {}

void Vidora_Enviroment_Free() {}

VidoraHandle Vidora_Create(int32_t sampleRate, int32_t channels, int32_t left, int32_t top, int32_t width,
                           int32_t height, int32_t cameraWidth, int32_t cameraHeight, int32_t outputWidth,
                           int32_t outputHeight, int32_t setting, int32_t frameRate) {
  const VidoraSettings settings{sampleRate, channels,     left,         top,     width,    height,
                                cameraWidth, cameraHeight, outputWidth, outputHeight, setting, frameRate};
  // Without the desktop or a camera a frame has no source to take its size from.
  if (!settings.Desktop() && !settings.Camera()) return nullptr;
  auto* encoder = new (std::nothrow) CLiveEncoder;
  if (!encoder) return nullptr;
  encoder->Capture().Build(settings, encoder);
  return encoder;
}

void Vidora_Delete(VidoraHandle handle) { delete EncoderOf(handle); }

void Vidora_Startup(VidoraHandle handle) {
  if (handle) EncoderOf(handle)->Capture().Startup();
}

void Vidora_Shutdown(VidoraHandle handle) {
  if (handle) EncoderOf(handle)->Capture().Shutdown();
}

void Vidora_StartRecord(VidoraHandle handle, const wchar_t* path, int32_t) {
  if (handle && path) EncoderOf(handle)->StartRecord(path);
}

void Vidora_StopRecord(VidoraHandle handle) {
  if (handle) EncoderOf(handle)->StopRecord();
}

void Vidora_SetCallback(VidoraHandle handle, VidoraSoundCallback sound, VidoraFrameCallback frame) {
  if (handle) EncoderOf(handle)->SetCallbacks(sound, frame);
}

TESSEL_ORDINAL_TABLE(
    TESSEL_ORDINAL(1, Vidora_Enviroment_Init),
    TESSEL_ORDINAL(2, Vidora_Enviroment_Init),
    TESSEL_ORDINAL(3, Vidora_Create),
    TESSEL_ORDINAL(4, Vidora_Delete),
    TESSEL_ORDINAL(5, Vidora_Startup),
    TESSEL_ORDINAL(6, Vidora_Shutdown),
    TESSEL_ORDINAL(7, Vidora_StartRecord),
    TESSEL_ORDINAL(8, Vidora_StopRecord),
    TESSEL_ORDINAL(9, Vidora_SetCallback))

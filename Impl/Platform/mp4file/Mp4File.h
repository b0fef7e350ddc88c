// The MP4 writer the recording library loads ("libmp4file.v2.dll"), by ordinal: 1 open, 2 close,
// 3 write. A file holds an H.264 stream made from the frames written and an AAC stream made from
// the 16-bit PCM; its timing comes from the frame rate and the sample rate given at opening.
#pragma once

#include <cstdint>

// Kinds of what is written.
#define MP4FILE_SOUND 1
#define MP4FILE_FRAME 34

extern "C" {
// Frames are width x height pixels, rows bottom-up, blue, green, red (and an unused fourth byte
// at 32 bits; 16-bit frames are 5-5-5); `setting` is the video bit rate in kbit/s. A handle, or
// 0 when the file cannot be made (then nothing is left behind).
int32_t MP4File_Open(const char* utf8Path, int32_t sampleRate, int32_t channels, int32_t width, int32_t height,
                     int32_t setting, int32_t frameRate);
// Writes what is still in the encoders and ends the file.
void MP4File_Close(int32_t file);
// A frame of one of the sizes above, or interleaved 16-bit PCM in any length; anything else is
// passed over. Calls on one file may come from several threads.
void MP4File_Write(int32_t file, int32_t kind, const void* data, int32_t length);
}

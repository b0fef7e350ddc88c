// The audio engine of calls and meetings: plain functions, one engine per process. It captures
// the microphone in 20 ms frames, encodes them with Opus and hands them to the installed callback
// on its capture thread; it decodes received frames on playback channels (one per source) and mixes
// them into one output stream on the speaker.
#pragma once

// Called on the engine's capture thread with one encoded frame.
typedef void (*AudioEngineCallback)(const unsigned char* data, unsigned len);

// Modes and their sound, fixed here so that every client of a meeting speaks the same: mode 200
// (calls, the settings page, private meetings) 16 kHz mono, mode 201 (other meetings) 48 kHz mono.
constexpr int kAudioEngineModeNarrow = 200;
constexpr int kAudioEngineModeWide = 201;
constexpr int kAudioEngineNarrowRate = 16000;
constexpr int kAudioEngineWideRate = 48000;
constexpr int kAudioEngineFrameMs = 20;
// SetVolume's channel numbers of the microphone and the speaker; playback channels never take 1.
constexpr int kAudioEngineMicrophone = -1;
constexpr int kAudioEngineSpeaker = 1;
// Levels: the microphone and playback channels 0 ... 255 (255 leaves the sound as it is), the
// speaker 0 ... 100 (percent); values beyond are taken as the nearest end.
constexpr int kAudioEngineFullLevel = 255;
constexpr int kAudioEngineFullSpeaker = 100;

// Starts the engine (a running one starts again in the new mode). Empty or unknown device names
// take the machine's default devices. Nonzero on success; 0 for an unknown mode.
int AudioEngine_InitAudio(int mode, const wchar_t* microphone, const wchar_t* speaker);
// (Re)opens the capture device named at InitAudio and captures from it.
void AudioEngine_SelectMicphone();
// Null removes the callback.
void AudioEngine_SetCallback(AudioEngineCallback callback);
// Frames reach the callback only while enabled (off after InitAudio).
void AudioEngine_EnableAudio(int on);
int AudioEngine_SetVolume(int channel, int level);
// The playback channel of the source, created or resumed; negative when the engine is not running
// or has no room for another channel.
int AudioEngine_Play(int sourceId);
// A paused channel drops what it receives and is silent until played again.
void AudioEngine_Pause(int channel);
// Ends the channel's playback; the source keeps its channel number for a later Play.
int AudioEngine_Stop(int channel);
void AudioEngine_OnAudioIn(int channel, const char* data, int len);
void AudioEngine_ReleaseAudio();

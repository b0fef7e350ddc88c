// An audio engine for tests, linked in place of the platform's: it records every call as text
// ("SetVolume(-1,204)") and hands the installed capture callback to the test, which plays the
// engine's capture thread.
#pragma once

#include <string>
#include <vector>

#include "Platform/media/AudioEngine.h"

namespace RecordingEngine {

std::vector<std::string> Calls();
void Clear();
// What InitAudio and Play return from now on (1 and 3 at first).
void SetInitResult(int result);
void SetPlayResult(int result);
AudioEngineCallback Callback();

}  // namespace RecordingEngine

// The client's side of the audio engine: opens and closes it, sets the microphone and speaker
// levels, and routes the engine's encoded microphone frames to the one sender of the process.
#pragma once

#include <string>

class CAudioSender;

class CAudioImpl {
 public:
  // Empty device names take the configured `media` devices. A second Open of an opened object
  // only selects the microphone again and reinstalls the capture callback.
  bool Open(int mode, const wchar_t* microphone, const wchar_t* speaker);
  // Shuts the engine down when this object opened it.
  void Close();
  // 0 switches capture off and leaves the level; any other level switches it on at that level.
  void SetMicVolume(int level);
  // 0 ... 100; anything above gives 80.
  void SetSpeakerVolume(unsigned level);

  // The process-wide receiver of the captured frames (null removes it), whichever object set it
  // last. Returns once a capture callback that is running has returned, so the previous sender
  // may be destroyed right after (unless called from that callback itself).
  static void SetAudioSender(CAudioSender* sender);
  // Whether own audio is being sent: the core then ignores lost keep-alives.
  static bool HasAudioSender();

 private:
  int opened_ = 0;
  std::wstring microphone_;
  std::wstring speaker_;
};

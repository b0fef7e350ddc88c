// The media-player plug-in's class: a shared page that plays a medium (a file or a web address)
// which every member sees and hears in step. The presenter's play, pause, stop and seek go to the
// host as page info (position in whole seconds, action, address); the other members' pages load
// the address, seek and play, pause or stop as it says.
#pragma once

#include "Tessel/kivoshare_draw/KivoSharePlugin.h"

class CPlayerPage;

class KivoShare_Player : public KivoSharePlugin {
 public:
  class Handler {
   public:
    // A play state of the player (0 when the page became ready) and the position in seconds.
    virtual void OnStateChanged(int state, double position) = 0;
    virtual void OnPageClosing() = 0;
    // The page info to publish; `length` without the terminating zero, the text lives only
    // during the call.
    virtual void OnPageAction(const char* text, int length) = 0;

   protected:
    ~Handler() = default;
  };

  KivoShare_Player();
  ~KivoShare_Player() override;

  void SetHandler(Handler* handler);
  using KivoSharePlugin::CreatePage;
  // The page as the other overload makes it, titled "WMPlayer", then opened on `localPath`
  // (played here) reported as `url` (what the others load).
  void CreatePage(HWND parent, ULONG id, ULONG type, ULONG user, ULONG creator, const wchar_t* localPath,
                  const wchar_t* url, LONG_PTR* page_window);
  // Stopped at 0 before the closing message.
  void ClosePage(LONG unused) override;
  // The position as the player has it now and action -1 (nothing to do) before it is printed.
  UINT AllocPageInfo(char** text) override;

  // Opens `url` first when given, then plays.
  void Play(const wchar_t* url);
  void Pause();
  void Stop();
  bool IsPlay() const;
  bool IsPause() const;
  bool IsStop() const;
  // Seeks and plays.
  void SetPosition(double seconds);
  double GetPosition() const;
  double GetDuration() const;

 private:
  CPlayerPage* Page() const;
};

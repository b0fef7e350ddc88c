// The host control of shared media files (share type 9), on every member's client: the
// media-player plug-in's page at the element "CTRL_SHARE" of "page_wm.htm", over the play state
// ("CTRL_STATE"), the time ("CTRL_TIME", position/duration) and the progress bar
// ("CTRL_PROGRESS"), which timer 1000 brings up to date each second while the medium plays.
//
// The presenter plays, pauses, stops, opens another medium and seeks by a click on the progress
// bar; each goes into the meeting as the plug-in's page info, which the followers' pages apply.
// A medium opened here is uploaded to the meeting's file server first (share type 9), so the page
// info names the server's address, never this machine's path. A follower's commands do nothing.
//
// What others name (the page list's address, received page info) is loaded only from the
// meeting's file server: another member cannot make this one's player open a file of this
// machine, of its network or of any other host.
#pragma once

#include <memory>
#include <string>

#include "Tessel/kivoshare_player/KivoShare_Player.h"
#include "Tessel/ui/meeting/MeetSharePluginCtrl.h"

struct HtmlCommandRecord;

class CMeetSharePlayerCtrl : public CMeetSharePluginCtrl, public KivoShare_Player::Handler {
 public:
  enum : UINT_PTR { kTimerId = 1000 };
  static constexpr UINT kTimerMs = 1000;

  explicit CMeetSharePlayerCtrl(CMeetShareContainer* owner);
  ~CMeetSharePlayerCtrl() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"page_wm.htm"; }
  LRESULT OnCreatePage() override;
  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;
  int OnClick(HELEMENT element, int x, int y) override;

  HWND CreatePage(ULONG pageId, int type, ULONG creator, const std::wstring& localPath,
                  const std::wstring& fileUrl) override;
  // Page info naming an address off the meeting's file server is dropped.
  void ParsePageInfo(const char* text, int length) override;
  int GetPageCount() override { return 1; }
  int GetCurrentPosition() override { return 1; }

  // KivoShare_Player::Handler.
  void OnStateChanged(int state, double position) override;
  void OnPageClosing() override {}
  void OnPageAction(const char* text, int length) override;

  // Timer 1000's work: time and progress while the medium plays.
  void ShowTime();
  // A click at `x` on a bar from `left` to `right` (the same coordinates): seeks there and plays.
  void SeekAt(int x, int left, int right);
  // The texts shown: "hh:mm:ss/hh:mm:ss", and the language key of a play state.
  static std::wstring TimeText(double position, double duration);
  static const wchar_t* StateKey(int state);
  // A web address (http, https) on the host of the meeting's file server (the page's upload
  // address, else the [domain] file setting); false for any other and without a file server.
  bool OnFileServer(const std::wstring& url) const;

 private:
  BOOL OnHtmlCommand(const HtmlCommandRecord& command);
  void Open();
  // The upload of a medium opened while the page shows: the player takes the server's address.
  bool OnUploaded(const UI::SharePageT<UI::UiData>& result);

  std::unique_ptr<KivoShare_Player> plugin_;
};

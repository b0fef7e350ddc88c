// The host control of shared web pages (share type 3), on every member's client: the
// web-browser plug-in's page at the element "CTRL_BROWSER" of "page_web.htm", under an address
// bar. The presenter browses (the address box "CTRL_URL", go, refresh, a link in the page) and
// every navigation of the presenter's page goes into the meeting as page info; the followers'
// pages go where it says and show the address read-only. Any member may take a snapshot of the
// page: a JPEG named by a new GUID in the cache folder below the member's Temp folder, handed to
// the share page as an image file (UI::ImageFile).
//
// The address box holds a web address: text that does not start with "http://" or "https://"
// (in any case) gets "http://" in front, so an empty box reads "http://".
#pragma once

#include <memory>
#include <string>

#include "Tessel/kivoshare_browser/KivoShare_Browser.h"
#include "Tessel/ui/meeting/MeetSharePluginCtrl.h"

struct HtmlCommandRecord;

class CMeetShareWebCtrl : public CMeetSharePluginCtrl, public KivoShare_Browser::Handler {
 public:
  explicit CMeetShareWebCtrl(CMeetShareContainer* owner);
  ~CMeetShareWebCtrl() override;

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  std::wstring GetHtmlFile() const override { return L"page_web.htm"; }
  LRESULT OnCreatePage() override;
  LRESULT OnDestoryPage() override;

  HWND CreatePage(ULONG pageId, int type, ULONG creator, const std::wstring& localPath,
                  const std::wstring& fileUrl) override;
  // Followers see the address, they do not edit it.
  void SetHost(ULONG userId) override;
  int GetPageCount() override { return 1; }
  int GetCurrentPosition() override { return 1; }

  // KivoShare_Browser::Handler.
  void OnSnapshot(const wchar_t* path) override;
  void OnUrlChanged(const wchar_t* url) override;
  void OnPageClosing() override {}
  void OnPageAction(const char* text, int length) override;

  void Go();
  void Refresh();
  void Snapshot();
  // The address box by the address rule.
  std::wstring ReadAddress();
  void WriteAddress(const std::wstring& text);
  // "http://" before text that is no web address yet; blanks around it dropped.
  static std::wstring AddressRule(const std::wstring& text);
  // "<user's data folder>/Temp/cache/".
  static std::wstring SnapshotFolder();

 private:
  BOOL OnHtmlCommand(int kind, const HtmlCommandRecord& command);

  std::unique_ptr<KivoShare_Browser> plugin_;
};

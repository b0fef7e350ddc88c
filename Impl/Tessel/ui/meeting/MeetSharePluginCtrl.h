// The host control of a share plug-in (whiteboard and documents, slide show, web page, media
// file): the share operations handed to the plug-in's KivoCtrl, and the plug-in's page placed at
// the control page's own widget element. The derived control owns the plug-in object and gives
// it here (SetPlugin) once it has made it; it adds the plug-in's Handler.
//
//   CreatePage    the plug-in's page in the control's window for this member (the derived
//                 control decides which overload and what follows).
//   ClosePage     the plug-in's, while the control's window exists.
//   SendPageInfo  the given text, or else the plug-in's own page info, into the meeting through
//                 the container.
//   SetHost       also tells the plug-in, and the page's body "host" whether this member presents.
#pragma once

#include <string>

#include "Tessel/kivoshare_draw/KivoCtrl.h"
#include "Tessel/ui/meeting/MeetShareBaseCtrl.h"

class CMeetSharePluginCtrl : public CMeetShareBaseCtrl {
 public:
  // `pageElement`: the id of the page's widget element that shows the plug-in's page.
  CMeetSharePluginCtrl(CMeetShareContainer* owner, const wchar_t* pageElement)
      : CMeetShareBaseCtrl(owner), pageElement_(pageElement) {}

  LRESULT OnCreateControl(LPNMHL_CREATE_CONTROL request) override;
  LRESULT OnDestroyControl(LPNMHL_DESTROY_CONTROL notice) override;

  void ClosePage() override;
  void SendPageInfo(const char* text, int length) override;
  UINT AllocPageInfo(char** text) override;
  void FreePageInfo(char* text) override;
  void ParsePageInfo(const char* text, int length) override;
  void SetHost(ULONG userId) override;

  // The local member presents the page.
  bool Presenting() const;
  // The page selector "CTRL_PAGE_SELECT": an option "n/count" per page, the current one chosen.
  void RefreshPageSelector();

 protected:
  // Forgotten again by the derived control's destructor, before the plug-in goes.
  void SetPlugin(KivoCtrl* plugin) { ctrl_ = plugin; }
  // The plug-in's page (the overload without paths) in the control's window; null without one.
  HWND CreatePluginPage(ULONG pageId, int type, ULONG creator);

 private:
  const std::wstring pageElement_;
  KivoCtrl* ctrl_ = nullptr;
};

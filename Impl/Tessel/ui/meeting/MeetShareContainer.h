// The page-list half of every share page: one share host control per shared page, keyed by page
// id and always walked in ascending id, and the page-list XML through which the presenter's client
// tells the others which pages exist, which one is current and what each holds:
//
//   <?xml version="1.0" encoding="utf-8" ?>
//   <pages total="<count>" current_page="<id>" key="true|false">   (true: the list is complete)
//       <page type=".." id=".." creator=".." status=".."> <content url=".." .../> ...</page>
//   </pages>
//
// A page's element beyond its four keys and the content's address belongs to its plug-in and
// travels as it stands. The container never talks to the network: sending, tabs and page ids are
// the owning page's (the hooks below). User-interface thread only.
#pragma once

#include <map>
#include <string>

#include "Platform/kernel/WinTypes.h"

class CMeetShareBaseCtrl;
class CMeetShareContainer;
class TiXmlDocument;
class TiXmlElement;
namespace SmartData {
class IData;
}

// What a page hands CreatePageCtrl.
struct ShareCtrlParams {
  ULONG pageId = 0;
  int shareType = 0;
  ULONG creator = 0;
  // Who may control the page on this client (the own id when the user presents, else 0).
  ULONG hostId = 0;
  std::wstring localPath;      // a file of this computer to upload and show
  std::wstring fileUrl;        // the address of a shared file to download and show
  std::wstring uploadAddress;  // the meeting's file server
  CMeetShareContainer* container = nullptr;
  bool penMode = false;
  int meetKind = 0;  // 17: a private class
};

class CMeetShareContainer {
 public:
  typedef std::map<ULONG, CMeetShareBaseCtrl*> PageMap;

  CMeetShareContainer();
  // The controls go with the container; a page closes them (and their windows) before.
  virtual ~CMeetShareContainer();
  CMeetShareContainer(const CMeetShareContainer&) = delete;
  CMeetShareContainer& operator=(const CMeetShareContainer&) = delete;

  virtual HWND GetHostWindow() = 0;
  // Creates the page's control (CreatePageCtrl) and shows it.
  virtual CMeetShareBaseCtrl* AddPage(ULONG id, int type, ULONG creator, const std::wstring& localPath,
                                      const std::wstring& fileUrl, const std::string& pageInfo) = 0;
  // Removes the page's tab; its control goes with its window.
  virtual void RemovePage(ULONG id) = 0;
  // Page-list text into the meeting, to one member or to all (0).
  virtual void SendPages(ULONG /*targetUser*/, const std::string& /*text*/) {}
  virtual void SelectPage(ULONG /*id*/) {}
  // A listed page: found, created or removed; the control that is to take the page's text next.
  virtual CMeetShareBaseCtrl* UpdatePage(ULONG /*id*/, int /*type*/, int /*status*/, ULONG /*creator*/,
                                         const std::wstring& /*fileUrl*/, const std::string& /*pageInfo*/) {
    return nullptr;
  }
  // Applies a received page list.
  virtual void LoadPages(const std::string& xml);
  // The page list with every ready page (all), or with the current one's alone.
  virtual void SavePages(ULONG currentId, std::string& out, bool all);
  // One page's text as a partial list naming it current; empty for a page without a control or a
  // text that is no XML.
  virtual void WrapPage(ULONG id, const std::string& pageText, std::string& out);
  virtual ULONG NewPageId() { return 0; }
  // The declaration and a "pages" element with "total" and "current_page" from the fields.
  virtual TiXmlElement* CreatePagesRoot(TiXmlDocument& document);
  virtual int GetPages(PageMap& out);
  virtual void SaveCache(const std::wstring& /*folder*/) {}
  virtual void LoadCache(const std::wstring& /*folder*/) {}

  // A control of the share type from the factory, entered under its page id (an id already in the
  // map keeps its first control); null when there is none for the type. It has no window yet.
  CMeetShareBaseCtrl* CreatePageCtrl(const ShareCtrlParams& params);
  CMeetShareBaseCtrl* FindPageCtrl(ULONG id) const;
  // Stops the control's tasks, destroys its window when it still has one, and deletes it.
  void ClosePageCtrl(HWND window);
  void RemovePageCtrl(ULONG id);
  void CloseAllPageCtrls();
  // Sends the event (its type id as the message) to each control's window in ascending page id
  // until one sets *handled; that control's answer, else 0.
  LRESULT DispatchUiData(SmartData::IData* data, int* handled);
  // A control's changed page, as a partial list into the meeting.
  void ForwardPageInfo(ULONG id, const std::string& pageText);
  void SendPageList(ULONG targetUser, ULONG currentId, bool all);
  void SetHostAll(ULONG userId);

  int Total() const { return total_; }
  int CurrentPage() const { return currentPage_; }
  bool PenMode() const { return penMode_; }
  void SetPenMode(bool on) { penMode_ = on; }

 protected:
  // The page text of one "page" element as the controls take it.
  static std::string PageText(const TiXmlElement& page);

  // Set by the owning page when the presenter selects another page (atomic exchange only).
  volatile LONG selectionChanged_ = 0;
  DWORD lastCacheSave_;
  DWORD lastSend_;
  PageMap pages_;
  int total_ = 0;
  int currentPage_ = 0;
  bool penMode_ = false;

 private:
  void CloseControl(ULONG id);
  void SetCurrent(ULONG id) { currentPage_ = static_cast<int>(id); }
};

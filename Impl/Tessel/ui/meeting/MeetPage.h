// The base of every page of the meeting window: an HTML view of its own, a child window placed in
// one element of the window's page, bound to the window's meeting client. The client reaches a
// registered page with the meeting events the window leaves (one page at a time, on the
// interface thread) and with the received media packets (on the links' threads).
//
// A concrete page registers itself as the last step of its constructor (Register) and leaves as
// the first step of its destructor (Unregister), so that no packet is offered to a page that is
// half made or half gone. It answers GetHwnd with its window and takes its events in
// OnMeetEvent.
#pragma once

#include <string>

#include "Tessel/meeting/ConfProcessor.h"
#include "Tessel/meeting/MeetClient.h"
#include "Tessel/net/codec/SmartData.h"
#include "Tessel/ui/framework/HTMLView.h"

// The window messages of the meeting's events: meeting records and client events, numbered by
// their type ids.
inline bool IsMeetEventMessage(UINT message) {
  return (message >= 7201 && message <= 7504) || (message >= 8601 && message <= 8726);
}

class CMeetPage : public htmlayout::CHTMLView<CMeetPage>, public MEET::IConfProcessor {
 public:
  explicit CMeetPage(MEET::CMeetClient& client) : client_(client) {}
  // Leaves the client's pages should the concrete page not have done so.
  ~CMeetPage() override;
  CMeetPage(const CMeetPage&) = delete;
  CMeetPage& operator=(const CMeetPage&) = delete;

  // The view's own map, then the meeting's events (OnMeetEvent).
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // The page's type number (1 chat ... 12 member video); 0 for none.
  virtual int GetPageType() const { return 0; }
  // The page's shareable state as one byte string; non-zero when something was written.
  virtual int SavePageState(std::string& /*out*/) { return 0; }
  // Restores what SavePageState of the same page type wrote on another member's client.
  virtual void LoadPageState(std::string /*text*/) {}
  // The body attributes "role" ("member", "assistant", "master", "guest") and "host" ("true"
  // when the id is the logged-in user's).
  virtual void SetRole(int role);
  virtual void SetHost(int userId);

  // Packets are not a page's unless it says so.
  void OnAudioPacket(const char*, int, int* handled) override { *handled = 0; }
  void OnVideoPacket(const char*, int, int* handled) override { *handled = 0; }
  HWND GetHwnd() override { return nullptr; }

  // The page file loaded: the body shows the own role.
  LRESULT OnDocumentComplete() override;

 protected:
  void Register() {
    client_.AddProcessor(this);
    registered_ = true;
  }
  // Once only: a page may leave before the client does.
  void Unregister() {
    if (registered_) client_.RemoveProcessor(this);
    registered_ = false;
  }

  // A meeting event sent to the page: set *handled (when given) to keep it from the later pages.
  // The base follows the chairman (MeetChanged with its chairman flag) before the page sees it.
  virtual BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result);
  // The own role in the meeting.
  int OwnRole() const { return static_cast<int>(client_.GetConnectInfo().role); }

  MEET::CMeetClient& client_;

 private:
  bool registered_ = false;
};

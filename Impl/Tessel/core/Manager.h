// The client's long-lived modules (CommonMgr, MeetMgr, MsgrMgr) behind one small interface. Each
// module links itself at construction in front of one process-wide list, so the core's walks visit
// the newest module first. A module that adds its handlers to the core's event registry (Register)
// takes its events from there; one that does not is offered every event as a window message.
// Modules are static objects: nothing unlinks or deletes them.
#pragma once

#include "Platform/user/AtlWindow.h"
#include "Tessel/core/EventRegistry.h"

class Manager : public ATL::CMessageMap {
 public:
  // With a module: it becomes the head and is returned. With null: the current head.
  // Defined here so that modules of other subsystems link into the same list without a library.
  static Manager* Head(Manager* module) {
    static Manager* head = nullptr;
    if (module) head = module;
    return head;
  }

  virtual const wchar_t* GetName() const { return L"Manager"; }
  // When the network starts, after the user's database is open.
  virtual void Startup() = 0;
  // At every login; false stops the login.
  virtual bool Reload() = 0;
  // When the client goes offline, before the database closes.
  virtual void Shutdown() = 0;

  Manager* Next() const { return next_; }

  // Adds the module's handlers to the registry; once, at start-up.
  void Register(Core::EventRegistry& registry) {
    RegisterEvents(registry);
    registered_ = true;
  }
  bool IsRegistered() const { return registered_; }

 protected:
  Manager() : next_(Head(nullptr)) { Head(this); }
  virtual void RegisterEvents(Core::EventRegistry&) {}
  // Hands events of the type from the registry to the module's message map. A store (`claims`
  // false) leaves every event to those after it.
  void Take(Core::EventRegistry& registry, int type, Core::EventRegistry::Stage stage, bool claims = true) {
    registry.Add(type, stage, [this, type, claims](SmartData::IData* data, LRESULT& result) {
      const BOOL handled =
          ProcessWindowMessage(nullptr, static_cast<UINT>(type), reinterpret_cast<WPARAM>(data), 0, result, 0);
      return claims ? handled : FALSE;
    });
  }
  ~Manager() = default;
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

 private:
  Manager* next_;
  bool registered_ = false;
};

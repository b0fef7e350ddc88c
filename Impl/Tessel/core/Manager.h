// The client's long-lived modules (CommonMgr, MeetMgr, MsgrMgr) behind one small interface. Each
// module links itself at construction in front of one process-wide list, so the core's walks visit
// the newest module first. Modules are static objects: nothing unlinks or deletes them.
#pragma once

#include "Platform/user/AtlWindow.h"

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

 protected:
  Manager() : next_(Head(nullptr)) { Head(this); }
  ~Manager() = default;
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

 private:
  Manager* next_;
};

// The common manager: the module of the local database that stores what every login fetches
// first (the server entries) and answers the database queries of the client.
#pragma once

#include "Tessel/managers/Manager.h"

class CommonMgr : public Manager {
 public:
  static CommonMgr* Instance();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  const wchar_t* GetName() const override { return L"CommonMgr"; }
  // Nothing to start: the database is opened by the core before the modules start.
  void Startup() override {}
  bool Reload() override { return true; }
  void Shutdown() override {}

 private:
  CommonMgr() = default;
};

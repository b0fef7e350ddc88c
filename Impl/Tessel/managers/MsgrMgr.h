// The messenger manager: turns messenger events and directory replies into database rows and
// window events. Built on the first call of Instance.
#pragma once

#include "Tessel/managers/Manager.h"

class MsgrMgr : public Manager {
 public:
  static MsgrMgr* Instance();

  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  const wchar_t* GetName() const override { return L"MsgrMgr"; }
  void Startup() override {}
  bool Reload() override { return true; }
  void Shutdown() override {}

 private:
  MsgrMgr() = default;
};

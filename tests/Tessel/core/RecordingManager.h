// A module for the tests: it records what the core offers it and walks it through, claims the
// types it is told to, and reloads with the answer it is given.
#pragma once

#include <set>
#include <stdexcept>
#include <vector>

#include "Tessel/core/Manager.h"

namespace CoreTest {

class RecordingManager : public Manager {
 public:
  explicit RecordingManager(const wchar_t* name) : name_(name) {}

  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&, DWORD mapId) override {
    if (mapId != 0) return FALSE;
    messages.push_back(message);
    if (!claims.count(message)) return FALSE;
    if (auto* answer = reinterpret_cast<int*>(lParam)) *answer = 1;
    return TRUE;
  }
  const wchar_t* GetName() const override { return name_; }
  void Startup() override {}
  bool Reload() override {
    ++reloads;
    if (reloadThrows) throw std::runtime_error("reload refused");
    return reloadResult;
  }
  void Shutdown() override { ++shutdowns; }

  size_t Count(UINT message) const {
    size_t n = 0;
    for (UINT m : messages) n += m == message;
    return n;
  }
  void Reset() {
    messages.clear();
    claims.clear();
    reloadResult = true;
    reloadThrows = false;
    reloads = 0;
    shutdowns = 0;
  }

  std::vector<UINT> messages;
  std::set<UINT> claims;
  bool reloadResult = true;
  bool reloadThrows = false;
  int reloads = 0;
  int shutdowns = 0;

 private:
  const wchar_t* name_;
};

// Linked before any module of the client: `newer` comes first in every walk, `older` last.
RecordingManager& OlderManager();
RecordingManager& NewerManager();

}  // namespace CoreTest

// The message map of the messenger manager: a table of record types, each with its handler and,
// for a record a second window may take, a second handler that gets the record when the first
// leaves it unhandled. A handler gets the record and the handled flag, which the map sets before
// the call; a handler that hands the record to a window lets the window's answer decide it.
#pragma once

#include <cstddef>

#include "Platform/user/AtlWindow.h"
#include "Tessel/net/codec/SmartData.h"

template <class Owner>
struct MsgrMapEntry {
  typedef LRESULT (Owner::*Handler)(SmartData::IData* data, BOOL& handled);
  UINT id;
  Handler first;
  Handler second;  // null: none
};

namespace MsgrMapDetail {

template <class Owner>
BOOL RunHandler(Owner& owner, typename MsgrMapEntry<Owner>::Handler handler, SmartData::IData* data,
                LPARAM lParam, LRESULT& result) {
  BOOL handled = TRUE;
  result = (owner.*handler)(data, handled);
  if (lParam) *reinterpret_cast<int*>(lParam) = handled;
  return handled;
}

}  // namespace MsgrMapDetail

// TRUE when the record was consumed. A map id other than 0 and a type not in the table return
// FALSE with neither the result nor the caller's flag (lParam) written.
template <class Owner, size_t N>
BOOL RunMsgrMap(Owner& owner, const MsgrMapEntry<Owner> (&table)[N], UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT& result, DWORD mapId) {
  if (mapId != 0) return FALSE;
  auto* data = reinterpret_cast<SmartData::IData*>(wParam);
  for (const MsgrMapEntry<Owner>& entry : table) {
    if (entry.id != message) continue;
    if (MsgrMapDetail::RunHandler(owner, entry.first, data, lParam, result)) return TRUE;
    if (!entry.second) return FALSE;
    return MsgrMapDetail::RunHandler(owner, entry.second, data, lParam, result);
  }
  return FALSE;
}

// The two-column people list of the friend manager, the group settings page, the member
// invitation dialog and the class invitation window: "full name(e-mail)" with the presence icon, and the last login date.
#pragma once

#include <string>
#include <vector>

#include "Tessel/db/UserProfile.h"
#include "Tessel/ui/framework/NVListCtrl.h"

namespace PeopleList {

// The list window made for a page's widget: style 0x50200049 (child, visible, vertical scroll
// bar, report view, selection always shown, shared image lists), control id `id`, set up as
// SetUp does. Null when it could not be made.
HWND Create(NVListCtrl& list, HWND parent, UINT id = 1102);
// The columns "OPT_NICKNAME" (220, left) and "OPT_LOGINTIME" (100, centred), sortable.
void SetUp(NVListCtrl& list);
// The row of a person: `name` (the full name when empty) with the e-mail in parentheses.
NVListItem Item(int id, const std::wstring& name, const DB::UserProfile& person);
// The item data of the selected rows, in row order.
std::vector<int> SelectedIds(const NVListCtrl& list);
int SelectedCount(const NVListCtrl& list);
// The "ERROR_SELECT_TOOMUCH" text for `most`.
std::wstring TooManyText(int most);
// The page's answer after a run of requests: "MSGBOX_OK", or how many of them failed.
std::wstring OutcomeText(int requests, int failed);

}  // namespace PeopleList

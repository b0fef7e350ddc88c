// The name and sort modes every contact list reads: which name a row shows (1 nickname, 2 full
// name, 3 both; anything else the full name) and the last key of the contact order (1 e-mail,
// 2 full name, 3 nickname; anything else the nickname, else the full name). Process-wide, in
// memory only, user-interface thread only; the department and friend trees set them.
#pragma once

namespace ContactModes {

int GetNameMode();
void SetNameMode(int mode);
int GetSortMode();
void SetSortMode(int mode);

}  // namespace ContactModes

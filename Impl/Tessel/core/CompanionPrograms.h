// The companion programs the client may start for a link, a page or an application entry: the
// names in [config] "exec_programs" (file names of the program's folder, separated by ";") of the
// client's own settings, never of a downloaded document.
#pragma once

#include <string>

// The listed spelling of `name` (compared without case), empty when it is no listed program or
// not a bare file name.
std::wstring CompanionProgram(const std::wstring& name);

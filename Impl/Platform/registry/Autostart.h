// The per-user Run key's values as the desktop's autostart entries: a program written there is
// started at log-on through "<application data>/autostart/<value name>.desktop", as the desktop
// session starts programs (XDG autostart), and deleting the value removes its entry.
#pragma once

#include <string>

namespace Platform {

// True for the per-user hive's "Software\Microsoft\Windows\CurrentVersion\Run" (any case).
bool IsRunKeyPath(const std::wstring& path);
// "<application data>/autostart/", XDG_CONFIG_HOME or ~/.config.
std::wstring AutostartFolder();
// The entry's Exec line for a Windows command line: the program (between quotes or up to the
// first blank) and each further word, every one quoted by the desktop-entry rules. Empty for a
// command line without a program or with a control character.
std::string DesktopExec(const std::wstring& commandLine);
// Writes (replacing) or deletes the entry of `name`; false when it could not, or `name` is no
// plain file name.
bool WriteAutostartEntry(const std::wstring& name, const std::wstring& commandLine);
bool RemoveAutostartEntry(const std::wstring& name);

}  // namespace Platform

// A desktop secret store of the test process's own: a session bus (dbus-daemon with nothing to
// start on demand, so no other service ever answers) and, on it, a secret service
// (gnome-keyring-daemon, its login keyring unlocked, kept in the test's home). Both stop when the
// process exits.
#pragma once

#include <string>

namespace TestEnv {

// Points DBUS_SESSION_BUS_ADDRESS at the process's bus, starting it (with the secret service
// when `withSecrets`) at the first call; false with the reason when it cannot be had. A process
// keeps the first kind it asked for.
bool UseSecretService(std::string* why, bool withSecrets = true);

}  // namespace TestEnv

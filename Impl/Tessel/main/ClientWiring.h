// The one place where the client's parts meet: the managers in the order they take events, the
// frames and the pop-up the core and the managers open, what the core asks of the managers, the
// command table and the windows that follow the client's state. Called before the core's window
// is made; once per process (a second call changes nothing).
#pragma once

void WireClient();

// The URL-command table (ClientCommands.cpp).
void RegisterClientCommands();
// The screen tools the core hands to the windows that cannot name them (ClientScreenTools.cpp).
void RegisterScreenTools();

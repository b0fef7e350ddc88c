// Commands handed in from outside: the command line, the URL-protocol loader and web pages.
#include "Tessel/core/PendingCommand.h"
#include "Tessel/core/Tessel.h"

CCmdLine& GetPendingCommand() {
  static CCmdLine pending;
  return pending;
}

// Carrying the commands out comes with the URL-command handler; the frames always see the event
// after the core, as the core never claims it.
BOOL Tessel::OnUiData_UrlCommand(SmartData::IData*) { return FALSE; }

// Sending to the messenger server.
#include "Tessel/core/Tessel.h"
#include "Tessel/net/MsgrData.h"

// The messenger transport is created when the client goes online, which comes with the messenger
// traffic; until then there is no transport and nothing is sent.
int Tessel::SendToServer(int, MSGR::MsgrData&) { return 0; }

#include "Tessel/net/MsgrData.h"
#include "Tessel/net/SmartFields.h"

// The messenger kinds, listed here as each is defined; every other number yields null, also those
// that only other families use.
MSGR::MsgrData* MsgrMessageFactory(int type) { return SmartData::MakeRecord<MSGR::MsgrData>(type); }

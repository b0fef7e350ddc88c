// Every record of the meeting-server link, and the factory that makes the record of a received
// frame's type. The numbers are read against this family only: the messenger and directory
// families reuse 7301-7305, 7401-7406 and 7501-7504 for records of their own.
#pragma once

#include "Tessel/net/meet/MeetData.h"
#include "Tessel/net/meet/MeetMessagesClass.h"
#include "Tessel/net/meet/MeetMessagesMembers.h"
#include "Tessel/net/meet/MeetMessagesServer.h"
#include "Tessel/net/meet/MeetMessagesShare.h"

// A new meeting record of the kind whose type identifier is `type` (7201-7244, 7301-7305,
// 7401-7406, 7501-7504), in its Reset state; null for any other number. The caller owns it.
MEET::MeetData* MeetMessageFactory(int type);

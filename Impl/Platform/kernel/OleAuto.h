// The COM and OLE automation helpers the client uses on their own: new GUIDs, and times as OLE
// automation dates (days since 30 December 1899, the fraction the time of day).
#pragma once

#include "Platform/kernel/Folders.h"  // HRESULT, S_OK
#include "Platform/kernel/Guid.h"      // CoCreateGuid
#include "Platform/kernel/WinTypes.h"

// FALSE for a date outside the years 100 to 9999 or a field out of range; milliseconds are not
// carried, as in the system's own conversion.
INT SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date);
// The calendar date and time of day (to the second, day of week set); FALSE outside those years.
INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* time);

// Local times as OLE automation dates (days since 30 December 1899, the time of day as the
// fraction), as the directory and messenger records carry them, and back.
#pragma once

#include <string>

#include "Platform/kernel/CrtTime.h"
#include "Platform/kernel/WinTypes.h"

// The local time of `time` (seconds since 1970); 0 when it cannot be broken down.
DATE LocalTimeToOleDate(__time64_t time);
// The local time now.
DATE NowAsOleDate();
// Seconds since 1970 of a date of local time, to the nearest second; 0 for 0, a date before 1970
// and one that cannot be read.
__time64_t OleDateToLocalTime(DATE date);
// "YYYY-MM-DD" of the date's day (a negative date is a day before 30 December 1899); empty for 0,
// which stands for no date, and for a date that cannot be read.
std::wstring OleDateDay(DATE date);

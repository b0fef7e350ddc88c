// The presentation check the client links by name ("DocHelper.dll") before a slide show is cast:
// whether the office area can show a deck on this machine.
#pragma once

#define DOCHELPER_API extern "C" __attribute__((visibility("default")))

enum DocHelperCheck { kDocHelperReady = 0, kDocHelperNoOffice = 1, kDocHelperNoPictures = 2 };

// kDocHelperReady when both the office program and the slide-picture maker are there; else the
// first that is missing.
DOCHELPER_API int DocHelper_API_Check_PPT();

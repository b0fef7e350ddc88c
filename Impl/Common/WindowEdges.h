// Skinned windows size themselves by the bands along their edges, as framed windows do by their
// borders.
#pragma once

#include "Platform/user/UserTypes.h"

// The hit-test code of the band `band` pixels wide along the client rectangle's edges that the
// point lies in (HTTOPLEFT ... HTRIGHT, corners first), HTCLIENT inside them.
int EdgeHitCode(const RECT& client, POINT point, int band);

// Inside the common controls: painting an image list's image on a cairo context.
#pragma once

#include "Platform/comctl/CommCtrl.h"

typedef struct _cairo cairo_t;

namespace Platform {

// Paints image `index` with its top left at (x, y); nothing for an index the list does not have.
void DrawListImage(HIMAGELIST list, int index, cairo_t* cr, double x, double y);

}  // namespace Platform

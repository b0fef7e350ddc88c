// Scroll bars of the elements a user may scroll (overflow auto or scroll) whose content is taller
// than they are: a track along the right edge of the element's padding box and a thumb whose
// size is the shown part of the content and whose place is the scroll position. Dragging the
// thumb scrolls by the content it stands for; a press on the track beside the thumb scrolls a
// page towards the press. The bar lies over the element's own right edge, in the theme's greys.
#pragma once

#include "Platform/htmlayout/Engine.h"

typedef struct _cairo cairo_t;

namespace Platform {
namespace Html {

const int kScrollBarWidth = 10;
const int kScrollThumbMin = 16;

struct ScrollBar {
  RECT track;  // client coordinates of the window
  RECT thumb;
};

// The vertical bar of the element; false when it has none.
bool VerticalScrollBar(const Engine* engine, const Node* node, ScrollBar* out);
class Layout;

// Draws the bars of every element that has one in the layout being painted (after the page and
// its edits).
void PaintScrollBars(const Layout& layout, const Engine* engine, cairo_t* cr);
// A main-button message at a point of the client area that the bars take: true when taken.
bool ScrollBarMouse(Engine* engine, UINT message, POINT point);

}  // namespace Html
}  // namespace Platform

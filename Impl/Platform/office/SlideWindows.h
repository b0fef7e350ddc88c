// The windows that show a deck's slides, each painting a slide fitted into its client area: the
// slide show's window (class "screenClass": a top-level window without frame over the whole
// screen, the show's current slide, black around it) and an embedded document's window (class
// "mdiClass": a child of its host's window, the deck's first slide as an editor opens on it, grey
// around it). Either kind may be taken into another
// window and placed anywhere; it paints whatever size it is given.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Platform/user/UserTypes.h"

namespace Platform {
namespace office {

// What the windows of one deck paint. The pictures are fixed once made; the current slide (1 for
// the first) moves with the show.
struct ShownSlides {
  std::vector<std::wstring> pictures;
  std::atomic<LONG> current{1};
};

HWND CreateSlideShowWindow(std::shared_ptr<const ShownSlides> slides, const std::wstring& title);
HWND CreateDocumentWindow(HWND parent, const RECT& place, std::shared_ptr<const ShownSlides> slides);

}  // namespace office
}  // namespace Platform

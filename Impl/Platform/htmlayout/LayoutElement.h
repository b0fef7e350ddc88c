// The renderer's elements for our nodes, made by the layout instead of by litehtml so that they
// paint in two ways of the engine's own: a `foreground-image` is drawn over the element's content
// in the element's own turn (so what is painted after the element, positioned elements included,
// covers it), and a shown pop-up is neither drawn nor hit as part of its page, since a window of
// its own shows it.
#pragma once

#include <litehtml/litehtml.h>

#include <memory>
#include <string>

typedef struct _cairo cairo_t;

namespace Platform {
namespace Html {

class ElementPainter {
 public:
  virtual ~ElementPainter() = default;
  virtual void DrawForegroundImage(cairo_t* cr, const std::shared_ptr<litehtml::element>& el) = 0;
  // The shown pop-up being painted or hit in its own window now, or null.
  virtual const litehtml::element* OwnWindowElement() const = 0;
};

// An element of the tag's litehtml class (null for a tag litehtml makes something else of);
// `popup` for a pop-up shown in a window of its own.
std::shared_ptr<litehtml::element> MakeLayoutElement(const std::string& tag,
                                                     const std::shared_ptr<litehtml::document>& doc,
                                                     ElementPainter* painter, bool popup);

}  // namespace Html
}  // namespace Platform

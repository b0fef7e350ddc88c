#include "Tessel/ui/meeting/PageElements.h"

namespace PageElements {

using htmlayout::dom::element;

element Append(element& parent, const char* tag, Attributes attributes, const std::wstring& text) {
  element child = element::create(tag, text.empty() ? nullptr : text.c_str());
  for (const auto& attribute : attributes) child.set_attribute(attribute.first, attribute.second.c_str());
  parent.append(child);
  return child;
}

element ChildWith(const element& parent, const char* name, const std::wstring& value) {
  for (unsigned i = 0; i < parent.children_count(); ++i) {
    const element child = parent.child(i);
    if (child.get_attribute(name) && child.attribute(name) == value) return child;
  }
  return element();
}

element DescendantWith(const element& parent, const char* name, const std::wstring& value) {
  for (unsigned i = 0; i < parent.children_count(); ++i) {
    const element child = parent.child(i);
    if (child.get_attribute(name) && child.attribute(name) == value) return child;
    const element found = DescendantWith(child, name, value);
    if (found.is_valid()) return found;
  }
  return element();
}

}  // namespace PageElements

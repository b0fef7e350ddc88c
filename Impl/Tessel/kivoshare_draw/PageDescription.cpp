// The page-info text: the page's keys, its view settings, the teacher's pointer and its shapes,
// written as the whole page, as a header or as one changed shape, and read back by one reader.
#include <tinyxml.h>

#include <algorithm>

#include "Common/XmlFile.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/kivoshare_draw/ShapeFactory.h"
#include "Tessel/kivoshare_draw/ShapeXml.h"
#include "Tessel/kivoshare_draw/WhiteboardPage.h"

using DRAW_SHAPE::read_int;
using DRAW_SHAPE::read_ulong;
using DRAW_SHAPE::write_ulong;
using DRAW_SHAPE::xml_real;

namespace {

bool read_double(const TiXmlElement* element, const char* name, double* value) {
  const char* text = element->Attribute(name);
  if (!text) return false;
  *value = DRAW_SHAPE::read_real(text);
  return true;
}

TiXmlElement* Shown(const char* name, bool show) {
  auto* element = new TiXmlElement(name);
  element->SetAttribute("show", show ? 1 : 0);
  return element;
}

void AppendShape(TiXmlElement* objects, DRAW_SHAPE::CShapeBase* shape) {
  if (TiXmlElement* xml = shape->to_xml()) objects->LinkEndChild(xml);
}

}  // namespace

std::unique_ptr<TiXmlDocument> CWhiteboardPage::BuildPageDocument(bool key, const DRAW_SHAPE::CShapeBase* shape) {
  auto document = std::make_unique<TiXmlDocument>();
  auto* page = new TiXmlElement("page");
  page->SetAttribute("key", key && !shape ? 1 : 0);
  write_ulong(page, "creator", GetCreator());
  page->SetAttribute("status", GetStatus());
  page->SetAttribute("type", GetPageType());
  write_ulong(page, "id", GetPageId());
  if (GetStatus() > 0) {
    auto* content = new TiXmlElement("content");
    content->SetAttribute("url", GetUrl().c_str());
    content->SetAttribute("current_document", current_page_);
    content->SetAttribute("width", static_cast<int>(natural_.right - natural_.left));
    content->SetAttribute("height", static_cast<int>(natural_.bottom - natural_.top));
    TiXmlElement* x_line = Shown("x_line", x_axis_shown_);
    x_line->SetAttribute("x", xml_real(origin_x_).c_str());
    TiXmlElement* y_line = Shown("y_line", y_axis_shown_);
    y_line->SetAttribute("y", xml_real(origin_y_).c_str());
    content->LinkEndChild(x_line);
    content->LinkEndChild(y_line);
    content->LinkEndChild(Shown("grid", grid_shown_));
    page->LinkEndChild(content);

    const RECT pointer = pointer_.Rect(page_area_);
    TiXmlElement* rule = Shown("teacher_rule", pointer_mode_);
    rule->SetAttribute("x", xml_real(pointer_.FractionX()).c_str());
    rule->SetAttribute("y", xml_real(pointer_.FractionY()).c_str());
    rule->SetAttribute("w", static_cast<int>(pointer.right - pointer.left));
    rule->SetAttribute("h", static_cast<int>(pointer.bottom - pointer.top));
    page->LinkEndChild(rule);

    if (shape) {
      auto* objects = new TiXmlElement("objects");
      objects->SetAttribute("id", current_page_);
      AppendShape(objects, const_cast<DRAW_SHAPE::CShapeBase*>(shape));
      page->LinkEndChild(objects);
    } else if (key) {
      const int pages = GetPageType() == 1 ? 1 : static_cast<int>(page_images_.size());
      for (int index = 0; index < pages; ++index) {
        auto* objects = new TiXmlElement("objects");
        objects->SetAttribute("id", index);
        for (const ShapePtr& each : Shapes(index)) {
          if (each->is_valid()) AppendShape(objects, each.get());
        }
        page->LinkEndChild(objects);
      }
    }
  }
  document->LinkEndChild(page);
  return document;
}

void CWhiteboardPage::ApplyPageInfo(const std::string& text) {
  TiXmlDocument document;
  if (!ParseUtf8Text(document, text)) return;
  const TiXmlElement* page = document.FirstChildElement("page");
  if (!page || !page->Attribute("type") || !page->Attribute("id") || !page->Attribute("creator") ||
      !page->Attribute("status")) {
    return;
  }
  const TiXmlElement* content = page->FirstChildElement("content");
  if (page->Attribute("key") && content) ApplyShapes(page);
  if (content) ApplyContent(content);
  if (const TiXmlElement* rule = page->FirstChildElement("teacher_rule")) ApplyPointer(rule);
  Repaint();
  Post(0, 0);
}

void CWhiteboardPage::ApplyShapes(const TiXmlElement* page) {
  int key_value = 0;
  read_int(page, "key", &key_value);
  const bool key = key_value > 0;
  for (const TiXmlElement* objects = page->FirstChildElement("objects"); objects;
       objects = objects->NextSiblingElement("objects")) {
    ULONG index = 0;
    if (!read_ulong(objects, "id", &index)) continue;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    ShapeList& list = shapes_[static_cast<int>(index)];
    if (key) list.clear();
    for (const TiXmlElement* object = objects->FirstChildElement("object"); object;
         object = object->NextSiblingElement("object")) {
      int type = 0;
      ULONG id = 0;
      if (!read_int(object, "type", &type) || !read_ulong(object, "id", &id)) continue;
      auto known = std::find_if(list.begin(), list.end(), [id](const ShapePtr& s) { return s->id() == id; });
      if (known != list.end()) {
        (*known)->from_xml(object);
        continue;
      }
      if (type < 1 || type > 37) continue;
      ShapePtr shape(DRAW_SHAPE::create_shape(m_hWnd, this, 0, type - 1));
      if (!shape) continue;
      shape->from_xml(object);
      if (type == kToolDashed) shape->set_border(1);
      list.push_back(shape);
    }
  }
  int shown = 0;
  read_int(page->FirstChildElement("content"), "current_document", &shown);
  if (shown != current_page_) ShowDocumentPage(shown);
  const ShapeList current = Shapes();
  if (!current.empty()) {
    RECT rect{0, 0, 0, 0};
    current.back()->get_rect(&rect);
    ScrollIntoView(rect);
  }
}

void CWhiteboardPage::ApplyContent(const TiXmlElement* content) {
  int width = 0, height = 0;
  if (read_int(content, "width", &width) && read_int(content, "height", &height) && width > 0 && height > 0 &&
      (width != natural_.right - natural_.left || height != natural_.bottom - natural_.top)) {
    natural_ = RECT{0, 0, width, height};
    Relayout();
  }
  int show = 0;
  if (const TiXmlElement* x_line = content->FirstChildElement("x_line")) {
    if (read_int(x_line, "show", &show)) x_axis_shown_ = show > 0;
    read_double(x_line, "x", &origin_x_);
  }
  if (const TiXmlElement* y_line = content->FirstChildElement("y_line")) {
    if (read_int(y_line, "show", &show)) y_axis_shown_ = show > 0;
    read_double(y_line, "y", &origin_y_);
  }
  if (const TiXmlElement* grid = content->FirstChildElement("grid")) {
    if (read_int(grid, "show", &show)) grid_shown_ = show > 0;
  }
}

void CWhiteboardPage::ApplyPointer(const TiXmlElement* rule) {
  int show = 0;
  if (read_int(rule, "show", &show)) pointer_mode_ = show != 0;
  double fx = 0, fy = 0;
  read_double(rule, "x", &fx);
  read_double(rule, "y", &fy);
  // Without a size the pointer keeps its own.
  int width = 0, height = 0;
  read_int(rule, "w", &width);
  read_int(rule, "h", &height);
  pointer_.Apply(fx, fy, width, height, page_area_);
  if (show == 1) ScrollIntoView(pointer_.Rect(page_area_));
}

#include <tinyxml.h>

#include <memory>

#include "PageFixture.h"
#include "Tessel/kivoshare_draw/BasicShapes.h"
#include "Tessel/kivoshare_draw/Geometry.h"
#include "Tessel/kivoshare_draw/MathShape.h"
#include "Tessel/kivoshare_draw/TextShape.h"

using namespace DRAW_SHAPE;

namespace {

// A page whose pixels and fractions convert back and forth exactly.
class MathShape : public ShapeTest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page_.area = RECT{0, 0, 1024, 1024};
  }
  std::unique_ptr<CMathShape> Figure(int kind, POINT from, POINT to) {
    auto figure = std::make_unique<CMathShape>(window_, &page_, kind);
    figure->set_creator(page_.user);
    Drag(*figure, from, to);
    return figure;
  }
  // A figure of no parts lying exactly on the rectangle.
  std::unique_ptr<CMathShape> Frame(const RECT& r) {
    auto figure = std::make_unique<CMathShape>(window_, &page_, 25);
    TiXmlElement element("object");
    figure->from_xml(&element);
    figure->set_start(r.left, r.top);
    figure->set_end(r.right, r.bottom);
    figure->set_prev_end(r.right, r.bottom);
    return figure;
  }
  CMathShape::Part PartNamed(CMathShape& figure, const wchar_t* name) {
    for (const auto& part : figure.parts()) {
      auto* label = dynamic_cast<CTextShape*>(part.get());
      if (label && label->text() == name) return part;
    }
    return nullptr;
  }
  POINT Vertex(CMathShape& figure, int index) {
    auto it = figure.vertices().begin();
    std::advance(it, index);
    return it->second;
  }
  CMathShape::Part LineBetween(CMathShape& figure, POINT a, POINT b) {
    for (const auto& part : figure.parts()) {
      if (part->get_type() != 16 && part->get_type() != 17) continue;
      const POINT s = Start(*part), e = End(*part);
      if ((s.x == a.x && s.y == a.y && e.x == b.x && e.y == b.y) || (s.x == b.x && s.y == b.y && e.x == a.x && e.y == a.y)) {
        return part;
      }
    }
    return nullptr;
  }
};

TEST_F(MathShape, ARectangleFigureHasFourNamedVerticesWithLinesAndLabels) {
  auto figure = Figure(1, {100, 100}, {300, 250});
  ASSERT_EQ(figure->parts().size(), 12u);
  const POINT expected[] = {{130, 130}, {270, 130}, {270, 220}, {130, 220}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Vertex(*figure, i).x, expected[i].x);
    EXPECT_EQ(Vertex(*figure, i).y, expected[i].y);
    EXPECT_EQ(figure->parts()[i]->get_type(), 35);
  }
  const RECT labels[] = {{110, 110, 130, 130}, {270, 110, 290, 130}, {270, 220, 290, 240}, {110, 220, 130, 240}};
  const wchar_t* names[] = {L"A", L"B", L"C", L"D"};
  for (int i = 0; i < 4; ++i) {
    auto label = PartNamed(*figure, names[i]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Start(*label).x, labels[i].left) << i;
    EXPECT_EQ(Start(*label).y, labels[i].top) << i;
    EXPECT_EQ(End(*label).x, labels[i].right) << i;
    EXPECT_EQ(End(*label).y, labels[i].bottom) << i;
  }
  // Ids run from the build's tick count: points, then lines AB BC CD DA, then labels.
  const ULONG a = figure->parts()[0]->id();
  for (size_t i = 0; i < figure->parts().size(); ++i) EXPECT_EQ(figure->parts()[i]->id(), a + i);
  EXPECT_EQ(figure->parts_of_vertex(a), (std::vector<ULONG>{a + 4, a + 7, a + 8}));
  EXPECT_EQ(figure->vertices_of_part(a + 4), (std::vector<ULONG>{a, a + 1}));
  // The finished figure lies round its parts, 10 pixels out.
  const RECT r = Rect(*figure);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 100);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 250);
  EXPECT_FALSE(figure->is_selected());
}

TEST_F(MathShape, ACuboidTakesItsDepthFromAFifthOfTheInnerBox) {
  auto figure = Figure(8, {0, 0}, {300, 240});
  const POINT expected[] = {{30, 70}, {222, 70}, {222, 230}, {30, 230}, {78, 30}, {270, 30}, {270, 190}, {78, 190}};
  ASSERT_EQ(figure->vertices().size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Vertex(*figure, i).x, expected[i].x) << i;
    EXPECT_EQ(Vertex(*figure, i).y, expected[i].y) << i;
  }
  // Hidden edges C1D1, D1A1 and DD1 are dashed.
  EXPECT_EQ(LineBetween(*figure, expected[6], expected[7])->get_type(), 17);
  EXPECT_EQ(LineBetween(*figure, expected[7], expected[4])->get_type(), 17);
  EXPECT_EQ(LineBetween(*figure, expected[3], expected[7])->get_type(), 17);
  EXPECT_EQ(LineBetween(*figure, expected[0], expected[1])->get_type(), 16);
}

TEST_F(MathShape, OutlineAndCurveFiguresFillTheirInsetBox) {
  auto circle = Figure(3, {0, 0}, {220, 120});
  ASSERT_EQ(circle->parts().size(), 1u);
  EXPECT_EQ(Start(*circle->parts()[0]).x, 60);
  EXPECT_EQ(Start(*circle->parts()[0]).y, 10);
  EXPECT_EQ(End(*circle->parts()[0]).x, 160);
  EXPECT_EQ(End(*circle->parts()[0]).y, 110);
  EXPECT_TRUE(Figure(2, {100, 100}, {120, 200})->parts().empty());
  auto cylinder = Figure(12, {100, 100}, {300, 300});
  EXPECT_EQ(cylinder->parts().size(), 5u);
  auto parabola = Figure(7, {100, 100}, {300, 300});
  ASSERT_EQ(parabola->parts().size(), 1u);
  auto* curve = dynamic_cast<CCurveShape*>(parabola->parts()[0].get());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->curve_kind(), 32);
  EXPECT_TRUE(curve->by_default());
  EXPECT_EQ(Start(*curve).x, 110);
}

TEST_F(MathShape, AnUnknownKindStaysEmptyAndWritesNoChildren) {
  auto figure = Figure(25, {100, 100}, {300, 250});
  EXPECT_TRUE(figure->parts().empty());
  figure->set_rotation(-30);
  std::unique_ptr<TiXmlElement> element(figure->to_xml());
  EXPECT_STREQ(element->Attribute("type"), "37");
  EXPECT_STREQ(element->Attribute("mathtp"), "25");
  EXPECT_STREQ(element->Attribute("rotate"), "-30");
  EXPECT_EQ(element->FirstChildElement(), nullptr);
}

TEST_F(MathShape, ReadingRebuildsWithoutChildrenAndRestoresThePartsWithThem) {
  auto figure = Figure(1, {100, 100}, {300, 250});
  std::unique_ptr<TiXmlElement> element(figure->to_xml());
  int children = 0;
  for (auto* c = element->FirstChildElement("object"); c; c = c->NextSiblingElement("object")) ++children;
  EXPECT_EQ(children, 8);  // the points are never written

  CMathShape restored(window_, &page_, 0);
  restored.from_xml(element.get());
  EXPECT_EQ(restored.kind(), 1);
  EXPECT_EQ(restored.parts().size(), 8u);
  EXPECT_TRUE(restored.vertices().empty());

  TiXmlElement bare(*element);
  bare.Clear();
  bare.SetAttribute("x1", "0.125");
  bare.SetAttribute("y1", "0.125");
  bare.SetAttribute("x2", "0.25");
  bare.SetAttribute("y2", "0.25");
  CMathShape rebuilt(window_, &page_, 0);
  rebuilt.from_xml(&bare);
  EXPECT_EQ(rebuilt.parts().size(), 12u);
  EXPECT_EQ(Vertex(rebuilt, 0).x, 128 + 30);

  // Children of other types, or without a type or id, are skipped.
  TiXmlElement mixed(bare);
  TiXmlElement point("object"), rect("object"), unnamed("object"), ellipse("object");
  point.SetAttribute("type", 35);
  point.SetAttribute("id", 1);
  rect.SetAttribute("type", 19);
  rect.SetAttribute("id", 2);
  unnamed.SetAttribute("type", 16);
  ellipse.SetAttribute("type", 20);
  ellipse.SetAttribute("id", 3);
  for (TiXmlElement* child : {&point, &rect, &unnamed, &ellipse}) mixed.InsertEndChild(*child);
  CMathShape partial(window_, &page_, 0);
  partial.from_xml(&mixed);
  ASSERT_EQ(partial.parts().size(), 1u);
  EXPECT_EQ(partial.parts()[0]->get_type(), 20);
}

TEST_F(MathShape, FiguresOfOneMillisecondNumberTheirPartsApart) {
  auto first = Figure(4, {100, 100}, {300, 250});
  auto second = Figure(4, {100, 100}, {300, 250});
  EXPECT_NE(first->id(), second->id());
  for (const auto& a : first->parts()) {
    for (const auto& b : second->parts()) EXPECT_NE(a->id(), b->id());
  }
}

TEST_F(MathShape, HandlesAndTheirCursors) {
  auto figure = Frame(RECT{100, 100, 300, 260});
  figure->set_selected(true);
  struct Case {
    POINT at;
    int result, code, cursor;
  } cases[] = {
      {{199, 103}, 2, 2, kCursorSizeNS},   {{203, 103}, 1, 0, kCursorSizeAll}, {{101, 101}, 2, 1, kCursorSizeNWSE},
      {{298, 101}, 2, 3, kCursorSizeNESW}, {{298, 180}, 2, 4, kCursorSizeWE},  {{199, 80}, 3, 0, kCursorHand},
      {{199, 60}, 0, 0, 0},                {{200, 180}, 1, 0, kCursorSizeAll},
  };
  for (const Case& c : cases) {
    int cursor = 0, code = 0;
    EXPECT_EQ(figure->hit_handle(c.at, &cursor, &code, nullptr), c.result) << c.at.x << "," << c.at.y;
    EXPECT_EQ(code, c.code) << c.at.x << "," << c.at.y;
    EXPECT_EQ(cursor, c.cursor) << c.at.x << "," << c.at.y;
  }
  // Turned by 135 degrees the sizing cursors swap; handle 2 then lies below right of the centre.
  figure->set_rotation(135);
  const POINT middle = rotate_point(199, 103, 200, 180, 135);
  int cursor = 0, code = 0;
  EXPECT_EQ(figure->hit_handle(middle, &cursor, &code, nullptr), 2);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(cursor, kCursorSizeWE);
  figure->set_selected(false);
  EXPECT_EQ(figure->hit_handle({199, 103}, &cursor, &code, nullptr), 0);
}

TEST_F(MathShape, AResizeMayNotShrinkBelowOneHundredFortyOnePixels) {
  auto big = Frame(RECT{100, 100, 400, 300});
  big->set_kind(1);
  big->add_vertex(1, 150, 150);
  big->set_selected(true);
  big->resize(5, -150, -60);  // to 150 × 140: refused
  EXPECT_EQ(Rect(*big).right, 400);
  auto small = Frame(RECT{100, 100, 250, 250});
  small->set_kind(1);
  small->add_vertex(1, 150, 150);
  small->resize(6, 0, 10);  // 150 × 150 to 150 × 160: it grows
  EXPECT_EQ(Rect(*small).bottom, 260);
  small->resize(6, 0, 0);
  EXPECT_EQ(Rect(*small).bottom, 260);
}

TEST_F(MathShape, AResizeMovesTheVerticesWithTheInnerBox) {
  auto figure = Figure(1, {100, 100}, {300, 250});
  figure->set_selected(true);
  // The inner box 110-290 grows to 110-470: every x doubles its distance from the inner left,
  // and the figure then fits round its parts again.
  figure->resize(4, 180, 0);
  EXPECT_EQ(Vertex(*figure, 0).x, 150);
  EXPECT_EQ(Vertex(*figure, 1).x, 430);
  EXPECT_EQ(Vertex(*figure, 1).y, 130);
  EXPECT_EQ(End(*figure->parts()[4]).x, 430);  // line AB follows B
  EXPECT_EQ(Rect(*figure).left, 120);
  EXPECT_EQ(Rect(*figure).right, 460);
}

TEST_F(MathShape, ARectangleOverItsLinesAndPointsSelectsTheWholeFigure) {
  auto figure = Figure(1, {100, 100}, {300, 250});
  EXPECT_TRUE(figure->select_in_rect(RECT{125, 125, 275, 225}));
  EXPECT_TRUE(figure->is_selected());
  int count = -1;
  EXPECT_TRUE(figure->get_selected_part(&count));
  for (const auto& part : figure->parts()) EXPECT_FALSE(part->is_selected());
  // Covering only the top line selects it and its two points.
  figure->set_selected(false);
  EXPECT_TRUE(figure->select_in_rect(RECT{125, 125, 275, 135}));
  EXPECT_FALSE(figure->get_selected_part(&count));
  EXPECT_EQ(count, 3);
}

TEST_F(MathShape, HittingSelectsPointsBeforeLinesBeforeLabels) {
  auto figure = Figure(1, {100, 100}, {300, 250});
  EXPECT_TRUE(figure->hit_test({131, 131}, 0, 0));
  EXPECT_TRUE(figure->parts()[0]->is_selected());
  EXPECT_FALSE(figure->parts()[4]->is_selected());
  figure->set_selected(false);
  EXPECT_TRUE(figure->hit_test({200, 131}, 0, 0));
  EXPECT_TRUE(figure->parts()[4]->is_selected());
  figure->set_selected(false);
  EXPECT_TRUE(figure->hit_test({115, 115}, 0, 0));
  int count = -1;
  // Only a label selected: no line or point counts.
  EXPECT_FALSE(figure->get_selected_part(&count));
  EXPECT_EQ(count, 0);
  figure->set_selected(false);
  EXPECT_FALSE(figure->hit_test({200, 180}, 0, 0));
  // Only its creator selects the figure as a whole.
  EXPECT_TRUE(figure->hit_test_at({200, 180}));
  page_.user = 99;
  figure->set_selected(false);
  EXPECT_FALSE(figure->hit_test_at({200, 180}));
  EXPECT_FALSE(figure->is_selected());
}

TEST_F(MathShape, DeletingALineKeepsVerticesThatStillHaveOne) {
  auto figure = Figure(1, {100, 100}, {300, 250});
  const ULONG a = figure->parts()[0]->id();
  figure->parts()[4]->set_selected(true);  // AB
  EXPECT_FALSE(figure->delete_selected());
  EXPECT_EQ(figure->parts().size(), 11u);
  EXPECT_EQ(figure->vertices().size(), 4u);
  EXPECT_EQ(figure->parts_of_vertex(a), (std::vector<ULONG>{a + 7, a + 8}));
}

TEST_F(MathShape, DeletingAPointTakesItsLabelAndLines) {
  auto figure = Figure(1, {100, 100}, {300, 250});
  const ULONG a = figure->parts()[0]->id();
  figure->parts()[0]->set_selected(true);
  EXPECT_FALSE(figure->delete_selected());
  // A, its label, AB and DA go; B and D keep a line each.
  EXPECT_EQ(figure->parts().size(), 8u);
  EXPECT_EQ(figure->vertices().size(), 3u);
  EXPECT_EQ(figure->vertices().count(a), 0u);
  EXPECT_EQ(PartNamed(*figure, L"A"), nullptr);
  EXPECT_NE(PartNamed(*figure, L"B"), nullptr);
  EXPECT_NE(PartNamed(*figure, L"D"), nullptr);
}

TEST_F(MathShape, DeletingEveryLineOfATriangleLeavesNothing) {
  auto figure = Figure(4, {100, 100}, {300, 250});
  for (const auto& part : figure->parts()) {
    if (part->get_type() == 16) part->set_selected(true);
  }
  EXPECT_TRUE(figure->delete_selected());
  EXPECT_TRUE(figure->parts().empty());
  EXPECT_TRUE(figure->vertices().empty());
  auto whole = Figure(4, {100, 100}, {300, 250});
  whole->set_selected(true);
  EXPECT_TRUE(whole->delete_selected());
}

TEST_F(MathShape, AnAddedSegmentFollowsItsVertices) {
  auto figure = Figure(1, {100, 100}, {300, 250});
  const ULONG a = figure->parts()[0]->id(), c = a + 2;
  EXPECT_TRUE(figure->find_vertex_at(132, 128, 0, 0));
  EXPECT_FALSE(figure->find_vertex_at(140, 128, 0, 0));
  figure->add_segment(132, 128, 268, 222, 0, 0, true);
  const auto segment = figure->parts().back();
  EXPECT_EQ(segment->get_type(), 17);
  EXPECT_EQ(figure->vertices_of_part(segment->id()), (std::vector<ULONG>{a, c}));
  const POINT moved{150, 150};
  figure->move_vertex(a, &moved, 0, 0);
  EXPECT_EQ(Start(*segment).x, 150);
  EXPECT_EQ(Start(*segment).y, 150);
  EXPECT_EQ(End(*segment).x, 270);
  EXPECT_EQ(End(*segment).y, 220);
  // Dragging the segment moves both its ends.
  figure->move_vertices(segment->id(), 5, 0, 0, 0);
  EXPECT_EQ(figure->vertices().at(c).x, 275);
}

TEST_F(MathShape, ItPaintsItsPartsAndTurnsThemAboutItsCentre) {
  auto figure = Figure(1, {100, 100}, {300, 250});
  ShapeTest::Canvas canvas;
  figure->draw(canvas.dc(), 0, 0);
  EXPECT_TRUE(canvas.Inked(200, 130));   // AB
  EXPECT_FALSE(canvas.Inked(200, 175));
  figure->set_rotation(90);
  ShapeTest::Canvas turned;
  figure->draw(turned.dc(), 0, 0);
  EXPECT_FALSE(turned.Inked(200, 130));
  // AB, 45 above the centre (200, 175), now stands 45 to the left... of a quarter turn clockwise:
  // to the right.
  EXPECT_TRUE(turned.Inked(245, 175) || turned.Inked(244, 175) || turned.Inked(246, 175));
  // Selected, it shows its handles in their colour.
  figure->set_rotation(0);
  figure->set_selected(true);
  ShapeTest::Canvas framed;
  figure->draw(framed.dc(), 0, 0);
  EXPECT_EQ(framed.At(103, 103), RGB(0xF2, 0x4B, 0x1C));
}

}  // namespace

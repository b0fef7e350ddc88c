#include <tinyxml.h>

#include <memory>
#include <string>

#include "PageFixture.h"
#include "Tessel/kivoshare_draw/BasicShapes.h"
#include "Tessel/kivoshare_draw/TextShape.h"

using namespace DRAW_SHAPE;

namespace {

std::string Printed(const TiXmlElement& element) {
  TiXmlPrinter printer;
  printer.SetIndent("");
  printer.SetLineBreak("");
  element.Accept(&printer);
  return printer.CStr();
}

std::unique_ptr<TiXmlElement> Parsed(const char* text) {
  TiXmlDocument document;
  document.Parse(text);
  return std::unique_ptr<TiXmlElement>(static_cast<TiXmlElement*>(document.RootElement()->Clone()));
}

class ShapeXml : public ShapeTest::PageTest {};

TEST_F(ShapeXml, ARedLineWritesItsCommonAttributesInOrder) {
  CLineShape line(window_, &page_, 0);
  Drag(line, {80, 60}, {400, 300});
  line.set_color(RGB(255, 0, 0));
  line.set_id(42);
  line.set_creator(7);
  std::unique_ptr<TiXmlElement> element(line.to_xml());
  EXPECT_EQ(Printed(*element),
            "<object ver=\"3\" color=\"#ff0000\" size=\"1\" id=\"42\" creator=\"7\" border=\"0\" x1=\"0.100000\" "
            "y1=\"0.100000\" x2=\"0.500000\" y2=\"0.500000\" type=\"16\" />");
}

TEST_F(ShapeXml, PenSizesTravelAsWholeNumbersAndDashesThroughTheBorder) {
  CLineShape line(window_, &page_, 0);
  Drag(line, {80, 60}, {400, 300});
  line.set_pen_size(1.5f);
  line.set_border(1);
  std::unique_ptr<TiXmlElement> element(line.to_xml());
  EXPECT_STREQ(element->Attribute("size"), "1");
  EXPECT_STREQ(element->Attribute("type"), "17");
  CLineShape read(window_, &page_, 0);
  read.from_xml(element.get());
  EXPECT_EQ(read.pen_size(), 1.0f);
  EXPECT_EQ(read.get_type(), 17);
  EXPECT_EQ(read.id(), line.id());
  EXPECT_TRUE(read.is_valid());
}

TEST_F(ShapeXml, AShapeKeepsItsPlaceOnAPageOfAnotherSize) {
  CRectShape rect(window_, &page_, 0);
  Drag(rect, {80, 60}, {160, 120});
  std::unique_ptr<TiXmlElement> element(rect.to_xml());
  page_.area = RECT{0, 0, 400, 300};
  CRectShape read(window_, &page_, 0);
  read.from_xml(element.get());
  EXPECT_EQ(Start(read).x, 40);
  EXPECT_EQ(Start(read).y, 30);
  EXPECT_EQ(End(read).x, 80);
  EXPECT_EQ(End(read).y, 60);
  EXPECT_EQ(read.loaded_width(), 40);
  EXPECT_EQ(read.loaded_height(), 30);
}

TEST_F(ShapeXml, MissingAttributesKeepTheirValuesButTheStartReadsAsZero) {
  CRectShape rect(window_, &page_, 0);
  Drag(rect, {80, 60}, {160, 120});
  rect.set_color(RGB(0, 0, 255));
  auto element = Parsed("<object x2=\"0.5\" color=\"nonsense\"/>");
  rect.from_xml(element.get());
  EXPECT_EQ(Start(rect).x, 0);
  EXPECT_EQ(End(rect).x, 400);
  EXPECT_EQ(End(rect).y, 120);
  EXPECT_EQ(rect.color(), 0u);
}

TEST_F(ShapeXml, AStrokeWritesItsPointsAndReadingItAgainReplacesThem) {
  CHandDraw stroke(window_, &page_);
  stroke.mouse_down({80, 60}, 0, 0);
  clock_.Advance(15);
  stroke.mouse_move({160, 120}, 0, 0);
  stroke.mouse_up({240, 180}, 0, 0);
  std::unique_ptr<TiXmlElement> element(stroke.to_xml());
  EXPECT_STREQ(element->Attribute("xs"), "0.100000,0.200000,0.300000");
  EXPECT_STREQ(element->Attribute("ys"), "0.100000,0.200000,0.300000");
  EXPECT_STREQ(element->Attribute("ts"), "5000,5015,5015");
  CHandDraw read(window_, &page_);
  read.from_xml(element.get());
  EXPECT_EQ(read.points().size(), 3u);
  read.from_xml(element.get());
  EXPECT_EQ(read.points().size(), 3u);
  EXPECT_EQ(read.points().pixels()[1].x, 160);
  EXPECT_EQ(read.points().percents()[1].t, 5015);
}

TEST_F(ShapeXml, AnUnreadableStrokeItemEndsThePointsThere) {
  auto element = Parsed("<object type=\"1\" xs=\"0.1,0.2,x,0.4\" ys=\"0.1,0.2,0.3,0.4\" ts=\"1,2,3\"/>");
  CHandDraw read(window_, &page_);
  read.from_xml(element.get());
  EXPECT_EQ(read.points().size(), 2u);
  auto huge = Parsed("<object type=\"1\" xs=\"0.1,1e300\" ys=\"0.1,0.2\" ts=\"1,2\"/>");
  read.from_xml(huge.get());
  EXPECT_EQ(read.points().size(), 1u);
  // The time stops at the first character that is not a digit.
  auto timed = Parsed("<object type=\"1\" xs=\"0.1\" ys=\"0.1\" ts=\"12ab\"/>");
  read.from_xml(timed.get());
  EXPECT_EQ(read.points().percents()[0].t, 12);
  // Ticks past 2^31 are written negative and read as written; a longer number wraps as ticks do.
  const struct {
    const char* written;
    INT read;
  } ticks[] = {{"-5", -5}, {"4294967291", -5}, {"10000003330", 1410068738}};
  for (const auto& tick : ticks) {
    const std::string text = std::string("<object type=\"1\" xs=\"0.1\" ys=\"0.1\" ts=\"") + tick.written + "\"/>";
    auto element = Parsed(text.c_str());
    read.from_xml(element.get());
    EXPECT_EQ(read.points().percents()[0].t, tick.read) << tick.written;
  }
}

TEST_F(ShapeXml, APointIsNeverWritten) {
  CPointShape point(window_, &page_, 0);
  Drag(point, {10, 10}, {10, 10});
  EXPECT_EQ(point.to_xml(), nullptr);
}

TEST_F(ShapeXml, ATextBoxWritesItsFontItsTextAsCdataAndItsBackgroundOnlyWhenFilled) {
  CTextShape box(window_, &page_, 0);
  Drag(box, {80, 60}, {280, 90});
  box.set_font_color(0x80FF0000u);
  std::unique_ptr<TiXmlElement> empty(box.to_xml());
  EXPECT_EQ(empty->FirstChild(), nullptr);
  EXPECT_EQ(empty->Attribute("bkcolor"), nullptr);
  EXPECT_STREQ(empty->Attribute("fontcolor"), "#ff0000");
  EXPECT_STREQ(empty->Attribute("fontname"), "宋体");
  EXPECT_STREQ(empty->Attribute("fontsize"), "12.000000");
  box.set_text(L"a<b & 纸");
  box.set_filled(true);
  box.set_fill_color(RGB(255, 255, 0));
  std::unique_ptr<TiXmlElement> full(box.to_xml());
  EXPECT_STREQ(full->Attribute("bkcolor"), "#ffff00");
  ASSERT_NE(full->FirstChild(), nullptr);
  EXPECT_TRUE(full->FirstChild()->ToText()->CDATA());
  EXPECT_NE(Printed(*full).find("<![CDATA[a<b & 纸]]>"), std::string::npos);

  CTextShape read(window_, &page_, 0);
  read.from_xml(full.get());
  EXPECT_EQ(read.text(), L"a<b & 纸");
  EXPECT_TRUE(read.is_filled());
  EXPECT_EQ(read.font_color(), 0xFFFF0000u);
  read.from_xml(empty.get());
  EXPECT_FALSE(read.is_filled());
  EXPECT_EQ(read.text(), L"");
}

TEST_F(ShapeXml, OwnAttributesOfMasksCurvesAndArcs) {
  auto mask = Parsed("<object type=\"33\" show=\"2\" x1=\"0.1\" y1=\"0.1\" x2=\"0.2\" y2=\"0.2\"/>");
  CMaskShape m(window_, &page_, 0);
  m.from_xml(mask.get());
  EXPECT_TRUE(m.shown());
  std::unique_ptr<TiXmlElement> written(m.to_xml());
  EXPECT_STREQ(written->Attribute("show"), "1");

  auto curve = Parsed("<object type=\"21\" tp=\"32\" bydefault=\"true\"/>");
  CCurveShape c(window_, &page_, 0);
  c.from_xml(curve.get());
  EXPECT_EQ(c.curve_kind(), 32);
  EXPECT_TRUE(c.by_default());
  auto other = Parsed("<object type=\"21\" bydefault=\"yes\"/>");
  CCurveShape d(window_, &page_, 5);
  d.from_xml(other.get());
  EXPECT_EQ(d.curve_kind(), 5);
  EXPECT_FALSE(d.by_default());

  CArcShape a(window_, &page_, 0);
  a.set_angles(180, 360);
  std::unique_ptr<TiXmlElement> arc(a.to_xml());
  EXPECT_STREQ(arc->Attribute("start"), "180.000000");
  CArcShape b(window_, &page_, 0);
  b.from_xml(arc.get());
  EXPECT_EQ(b.sweep_angle(), 360.0f);
}

}  // namespace

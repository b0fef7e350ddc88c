#include <memory>

#include "PageFixture.h"
#include "Tessel/kivoshare_draw/BasicShapes.h"
#include "Tessel/kivoshare_draw/MathShape.h"
#include "Tessel/kivoshare_draw/ShapeFactory.h"

using namespace DRAW_SHAPE;

namespace {

class ShapeFactory : public ShapeTest::PageTest {
 protected:
  std::unique_ptr<CShapeBase> Make(int tool, int param = 0) {
    return std::unique_ptr<CShapeBase>(create_shape(window_, &page_, param, tool - 1));
  }
};

TEST_F(ShapeFactory, ToolsMakeTheShapesThatWriteTheirNumber) {
  struct Case {
    int tool, type;
  } cases[] = {{1, 1}, {16, 16}, {17, 16}, {18, 20}, {19, 19}, {20, 20}, {21, 21}, {22, 22}, {23, 23}, {33, 33}, {35, 35}, {37, 37}};
  for (const Case& c : cases) {
    auto shape = Make(c.tool);
    ASSERT_NE(shape, nullptr) << c.tool;
    EXPECT_EQ(shape->get_type(), c.type) << c.tool;
  }
}

TEST_F(ShapeFactory, ToolsWithoutAClassMakeNothing) {
  for (int tool : {2, 15, 24, 32, 34, 36}) EXPECT_EQ(Make(tool), nullptr) << tool;
}

TEST_F(ShapeFactory, AMaskNeedsAPageThatKnowsMasks) {
  ShapeTest::PlainServices plain;
  EXPECT_EQ(create_shape(window_, &plain, 0, 32), nullptr);
  std::unique_ptr<CShapeBase> line(create_shape(window_, &plain, 0, 15));
  EXPECT_NE(line, nullptr);
}

TEST_F(ShapeFactory, TheParameterReachesCurvesAndMathFigures) {
  auto curve = Make(21, 3);
  EXPECT_EQ(dynamic_cast<CCurveShape&>(*curve).curve_kind(), 3);
  auto cuboid = Make(37, 8);
  auto& figure = dynamic_cast<CMathShape&>(*cuboid);
  EXPECT_EQ(figure.kind(), 8);
  EXPECT_TRUE(figure.parts().empty());
  EXPECT_EQ(Make(23, 4)->create_param(), 4);
}

}  // namespace

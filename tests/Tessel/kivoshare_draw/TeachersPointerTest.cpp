#include <gtest/gtest.h>

#include <memory>

#include "PageFixture.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Folders.h"
#include "Tessel/kivoshare_draw/TeachersPointer.h"
#include "support/TestSupport.h"

// Found by the assertions through RECT's own namespace.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace {

// A pointer whose image is 40 × 30, as the resource library's.
std::unique_ptr<CTeachersPointer> Pointer() {
  auto pointer = std::make_unique<CTeachersPointer>();
  pointer->SetImage(std::make_unique<Gdiplus::Bitmap>(40, 30));
  return pointer;
}

const RECT kArea{0, 0, 800, 600};

TEST(TeachersPointer, AClickPutsTheArrowsTipAtTheCanvasPoint) {
  struct Case {
    POINT click, scroll;
    RECT area, expected;
  };
  const Case cases[] = {
      {{300, 200}, {0, 0}, kArea, {260, 185, 300, 215}},
      {{300, 200}, {50, 20}, kArea, {310, 205, 350, 235}},
      {{300, 201}, {0, 0}, {100, 50, 900, 650}, {260, 186, 300, 216}},
  };
  for (const Case& c : cases) {
    auto pointer = Pointer();
    ASSERT_TRUE(pointer->Place(c.click, c.scroll, c.area));
    EXPECT_EQ(pointer->Rect(c.area), c.expected);
    EXPECT_DOUBLE_EQ(pointer->FractionX(), double(c.expected.left - c.area.left) / 800);
    EXPECT_DOUBLE_EQ(pointer->FractionY(), double(c.expected.top - c.area.top) / 600);
  }
}

TEST(TeachersPointer, ItKeepsItsPlaceOnThePageWhenThePageIsZoomedOrMoved) {
  auto pointer = Pointer();
  pointer->Place(POINT{300, 200}, POINT{0, 0}, kArea);
  EXPECT_EQ(pointer->Rect(RECT{0, 0, 1600, 1200}), (RECT{520, 370, 600, 430}));
  EXPECT_EQ(pointer->Rect(RECT{100, 50, 900, 650}), (RECT{360, 235, 400, 265}));
}

TEST(TeachersPointer, PlacedBeforeThePageHasASizeItKeepsItsPixelsUntilItHasOne) {
  auto pointer = Pointer();
  pointer->Place(POINT{300, 200}, POINT{0, 0}, RECT{0, 0, 0, 0});
  EXPECT_EQ(pointer->Rect(kArea), (RECT{260, 185, 300, 215}));
  EXPECT_DOUBLE_EQ(pointer->FractionX(), 260.0 / 800);
}

TEST(TeachersPointer, WithoutAnImageAClickPlacesNothingAndNothingIsDrawn) {
  CTeachersPointer pointer;
  EXPECT_FALSE(pointer.Place(POINT{300, 200}, POINT{0, 0}, kArea));
  EXPECT_EQ(pointer.Rect(kArea), (RECT{0, 0, 0, 0}));
  pointer.Apply(0.5, 0.5, 40, 30, kArea);
  ShapeTest::Canvas canvas(800, 600);
  pointer.Draw(canvas.dc(), POINT{0, 0}, kArea);
  EXPECT_EQ(canvas.InkedIn(0, 0, 800, 600), 0);
}

TEST(TeachersPointer, ThePageDescriptionPlacesItByFractionsAndAMissingSizeKeepsItsOwn) {
  const RECT area{100, 50, 900, 650};
  auto pointer = Pointer();
  pointer->Apply(0.5, 0.5, 40, 30, area);
  EXPECT_EQ(pointer->Rect(area), (RECT{500, 350, 540, 380}));
  pointer->Apply(0.25, 0.25, 60, 0, area);
  EXPECT_EQ(pointer->Rect(area), (RECT{300, 200, 360, 230}));
  pointer->Apply(0, 0, 0, 0, area);
  EXPECT_EQ(pointer->Rect(area), (RECT{100, 50, 160, 80}));
  // Never placed: the image's size.
  auto fresh = Pointer();
  fresh->Apply(0.5, 0.5, 0, 0, area);
  EXPECT_EQ(fresh->Rect(area), (RECT{500, 350, 540, 380}));
}

TEST(TeachersPointer, ItIsDrawnAsARedArrowPointingRightInClientCoordinates) {
  auto pointer = Pointer();
  pointer->Place(POINT{300, 200}, POINT{100, 0}, kArea);  // canvas (360, 185)-(400, 215)
  ShapeTest::Canvas canvas(400, 300);
  pointer->Draw(canvas.dc(), POINT{100, 0}, kArea);
  const COLORREF red = RGB(255, 0, 0);
  EXPECT_EQ(canvas.At(276, 200), red);  // the shaft
  EXPECT_EQ(canvas.At(294, 191), red);  // the head above the shaft
  EXPECT_EQ(canvas.At(298, 200), red);  // near the tip
  EXPECT_EQ(canvas.At(264, 188), RGB(255, 255, 255));  // above the shaft
  EXPECT_EQ(canvas.At(298, 187), RGB(255, 255, 255));  // outside the head
  EXPECT_EQ(canvas.InkedIn(0, 0, 258, 300) + canvas.InkedIn(302, 0, 400, 300), 0);
  EXPECT_EQ(canvas.InkedIn(0, 0, 400, 183) + canvas.InkedIn(0, 217, 400, 300), 0);
}

TEST(TeachersPointer, ItsImageComesFromTheResourceLibrary) {
  Platform::SetModuleFolder(Platform::Utf8ToWide(TestEnv::BinDir() + "/"));
  CTeachersPointer pointer;
  ASSERT_TRUE(pointer.LoadImage());
  EXPECT_TRUE(pointer.Place(POINT{300, 200}, POINT{0, 0}, kArea));
  EXPECT_EQ(pointer.Rect(kArea), (RECT{260, 185, 300, 215}));
  std::unique_ptr<Gdiplus::Bitmap> image = pointer.Detach();
  EXPECT_FALSE(pointer.HasImage());
  ASSERT_NE(image, nullptr);
  Platform::SetModuleFolder(L"");
}

}  // namespace

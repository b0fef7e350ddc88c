#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <string>
#include <vector>

#include "HtmlTestHost.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/PaintContainer.h"
#include "Platform/htmlayout/Snapshot.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;

struct Rgb {
  int r, g, b;
};

// A PNG the engine wrote, read back for its pixels.
class Picture {
 public:
  explicit Picture(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(surface_); }
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  Rgb At(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface_))[x];
    return Rgb{static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
  }
  // Pixels inside `box` clearly darker than the white page.
  int Ink(const RECT& box) const {
    int count = 0;
    for (int y = std::max(0L + box.top, 0L); y < std::min<long>(box.bottom, height()); ++y) {
      for (int x = std::max(0L + box.left, 0L); x < std::min<long>(box.right, width()); ++x) {
        const Rgb p = At(x, y);
        if (p.r + p.g + p.b < 3 * 128) ++count;
      }
    }
    return count;
  }

 private:
  cairo_surface_t* surface_;
};

::testing::AssertionResult Near(const Rgb& actual, const Rgb& wanted, int tolerance = 24) {
  if (std::abs(actual.r - wanted.r) <= tolerance && std::abs(actual.g - wanted.g) <= tolerance &&
      std::abs(actual.b - wanted.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "rgb(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not rgb("
                                       << wanted.r << ", " << wanted.g << ", " << wanted.b << ")";
}

const char kPage[] = R"HTML(<html><head><style>
  body { background-color: white; }
  #BTN_GO { background-color: rgb(20, 120, 220); color: white; border: 2px solid rgb(0, 40, 90);
            padding: 8px 20px; font-size: 16px; }
  #BTN_GO[mode="warn"] { background-color: rgb(220, 40, 20); }
  #BTN_GO:checked { background-color: rgb(30, 160, 60); }
  #IMG { width: 40px; height: 40px; }
  .text { display: inline-block; font-size: 20px; color: black; }
  #ICON { width: 20px; height: 10px; foreground-image: url(enginetest.png); foreground-repeat: repeat; }
</style></head>
<body>
  <button id="BTN_GO">Go</button>
  <img id="IMG" src="enginetest.png">
  <div><span class="text" id="TEXT_EN">Hello world</span> <span class="text" id="TEXT_ZH">你好世界</span></div>
  <div id="ICON"></div>
  <input type="text" id="EDIT" value="">
  <div id="SCROLLER" style="overflow: auto; height: 20px; width: 100px"><div
    style="height: 20px; background-color: rgb(200, 0, 0)"></div><div
    style="height: 20px; background-color: rgb(0, 0, 200)"></div></div>
  <div id="LIST"></div>
</body></html>)HTML";

class HtmlRender : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HTMLayoutLoadHtml(host.window, reinterpret_cast<const BYTE*>(kPage), sizeof kPage - 1));
  }

  std::unique_ptr<Picture> Render() {
    const std::string path = TestEnv::Root() + "/render-" + std::to_string(++renders_) + ".png";
    EXPECT_TRUE(Platform::RenderWindowToPng(host.window, Platform::Utf8ToWide(path)));
    auto picture = std::make_unique<Picture>(path);
    EXPECT_TRUE(picture->ok());
    return picture;
  }

  RECT Box(const char* id, unsigned areas = ROOT_RELATIVE | BORDER_BOX) { return host.ById(id).get_location(areas); }

  static POINT Inside(const RECT& box, int dx, int dy) { return POINT{box.left + dx, box.top + dy}; }

  HtmlTestHost host;
  int renders_ = 0;
};

TEST_F(HtmlRender, AStyledButtonAnImageAndTextShowWhereTheLayoutPutsThem) {
  auto picture = Render();
  EXPECT_EQ(picture->width(), 320);
  EXPECT_EQ(picture->height(), 480);

  const RECT button = Box("BTN_GO");
  ASSERT_GT(button.right - button.left, 40);
  ASSERT_GT(button.bottom - button.top, 20);
  EXPECT_TRUE(Near(picture->At(button.left + 4, button.top + 4), {20, 120, 220})) << "inside the padding";
  EXPECT_TRUE(Near(picture->At(button.left, (button.top + button.bottom) / 2), {0, 40, 90})) << "on the border";
  EXPECT_TRUE(Near(picture->At(button.right + 1, button.top + 4), {255, 255, 255})) << "beside it";
  const RECT content = Box("BTN_GO", ROOT_RELATIVE | CONTENT_BOX);
  EXPECT_EQ(content.left, button.left + 22);
  EXPECT_EQ(content.top, button.top + 10);
  EXPECT_GT(picture->Ink(RECT{content.left, content.top, content.right, content.bottom}), 0) << "no label drawn";

  const RECT image = Box("IMG");
  EXPECT_EQ(image.right - image.left, 40);
  EXPECT_EQ(image.bottom - image.top, 40);
  EXPECT_TRUE(Near(picture->At(image.left + 5, image.top + 20), {255, 0, 0}, 40)) << "the image's red half";
  EXPECT_TRUE(Near(picture->At(image.right - 5, image.top + 20), {0, 255, 0}, 40)) << "its green half";

  // The two texts share a line, English first; each is drawn inside its box, nothing beside it.
  const RECT en = Box("TEXT_EN", ROOT_RELATIVE | CONTENT_BOX);
  const RECT zh = Box("TEXT_ZH", ROOT_RELATIVE | CONTENT_BOX);
  EXPECT_GE(en.top, image.bottom);
  EXPECT_EQ(zh.top, en.top);
  EXPECT_GT(zh.left, en.right);
  EXPECT_GT(picture->Ink(en), 60) << "no English glyphs";
  EXPECT_GT(picture->Ink(zh), 60) << "no Chinese glyphs";
  EXPECT_EQ(picture->Ink(RECT{en.right, en.top, zh.left, en.bottom}), 0) << "ink between the texts";
  EXPECT_EQ(picture->Ink(RECT{zh.right, zh.top, 320, zh.bottom}), 0) << "ink after the texts";
}

TEST_F(HtmlRender, ChineseTextTakesTheWidthOfRealGlyphs) {
  // Four ideographs of a CJK face are each about a square em wide; a missing face would draw
  // narrow boxes or nothing.
  const RECT zh = Box("TEXT_ZH", ROOT_RELATIVE | CONTENT_BOX);
  EXPECT_GE(zh.right - zh.left, 4 * 20 - 4);
  EXPECT_LE(zh.right - zh.left, 4 * 20 + 4);
  auto picture = Render();
  EXPECT_GT(picture->Ink(RECT{zh.left + 60, zh.top, zh.right, zh.bottom}), 20) << "the last ideograph is drawn";
}

TEST_F(HtmlRender, AttributeAndStateChangesRestyleAtTheNextPaint) {
  const POINT inside = Inside(Box("BTN_GO"), 4, 4);
  EXPECT_TRUE(Near(Render()->At(inside.x, inside.y), {20, 120, 220}));
  host.ById("BTN_GO").set_attribute("mode", L"warn");
  EXPECT_TRUE(Near(Render()->At(inside.x, inside.y), {220, 40, 20}));
  host.ById("BTN_GO").set_state(STATE_CHECKED);
  EXPECT_TRUE(Near(Render()->At(inside.x, inside.y), {30, 160, 60}));
  host.ById("BTN_GO").set_state(0, STATE_CHECKED);
  host.ById("BTN_GO").remove_attribute("mode");
  EXPECT_TRUE(Near(Render()->At(inside.x, inside.y), {20, 120, 220}));
}

TEST_F(HtmlRender, TheForegroundImageIsDrawnOverTheElement) {
  const RECT icon = Box("ICON");
  ASSERT_EQ(icon.right - icon.left, 20);
  auto picture = Render();
  // The 2 by 2 image (red column, green column) tiles the box.
  EXPECT_TRUE(Near(picture->At(icon.left, icon.top), {255, 0, 0}, 40));
  EXPECT_TRUE(Near(picture->At(icon.left + 1, icon.top + 3), {0, 255, 0}, 40));
  EXPECT_TRUE(Near(picture->At(icon.left + 12, icon.top + 9), {255, 0, 0}, 40));
}

TEST_F(HtmlRender, APositionedElementPaintedAfterTheElementCoversItsForegroundImage) {
  const RECT icon = Box("ICON");
  char cover[200];
  snprintf(cover, sizeof cover,
           "<div style='position: absolute; left: %ldpx; top: %ldpx; width: 10px; height: 10px; "
           "background-color: rgb(0, 0, 200)'></div>",
           static_cast<long>(icon.left), static_cast<long>(icon.top));
  host.ById("LIST").set_html(cover);
  auto picture = Render();
  EXPECT_TRUE(Near(picture->At(icon.left + 2, icon.top + 2), {0, 0, 200}, 40)) << "the later element is on top";
  EXPECT_TRUE(Near(picture->At(icon.left + 12, icon.top + 2), {255, 0, 0}, 40)) << "the image beside it";
}

TEST_F(HtmlRender, TheMinimumHeightGrowsWithContent) {
  const UINT before = HTMLayoutGetMinHeight(host.window, 320);
  const RECT list = Box("LIST");
  EXPECT_EQ(before, static_cast<UINT>(list.bottom)) << "the page ends with its last element";
  host.ById("LIST").set_html("<div style='height: 30px'>one</div><div style='height: 30px'>two</div>");
  EXPECT_EQ(HTMLayoutGetMinHeight(host.window, 320), before + 60);
  EXPECT_GT(HTMLayoutGetMinHeight(host.window, 40), HTMLayoutGetMinHeight(host.window, 320))
      << "a narrow page wraps its text onto more lines";
}

TEST_F(HtmlRender, AClickAtAPointReachesTheElementThere) {
  const RECT button = Box("BTN_GO");
  const LPARAM at = MAKELPARAM(button.left + 5, button.top + 5);
  SendMessageW(host.window, WM_LBUTTONDOWN, 0, at);
  SendMessageW(host.window, WM_LBUTTONUP, 0, at);
  ASSERT_EQ(host.EventsOf(BUTTON_CLICK).size(), 1u);
  EXPECT_EQ(host.EventsOf(BUTTON_CLICK)[0].target, L"BTN_GO");
  const RECT image = Box("IMG");
  SendMessageW(host.window, WM_LBUTTONDOWN, 0, MAKELPARAM(image.left + 5, image.top + 5));
  SendMessageW(host.window, WM_LBUTTONUP, 0, MAKELPARAM(image.left + 5, image.top + 5));
  EXPECT_EQ(host.EventsOf(BUTTON_CLICK).size(), 1u) << "the image is no button";
}

// Pixels of the selection's band: blue over the white edit.
int Selected(const Picture& picture, const RECT& box) {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const Rgb p = picture.At(x, y);
      if (p.b - p.r > 40) ++count;
    }
  }
  return count;
}

TEST_F(HtmlRender, TheFocusedEditShowsItsCaretAndSelectionAndAListItsScrolledRows) {
  element edit = host.ById("EDIT");
  const RECT text = Box("EDIT", ROOT_RELATIVE | PADDING_BOX);
  EXPECT_EQ(Render()->Ink(text), 0) << "an empty edit without the focus";
  Platform::HtmlDriver::Click(edit);
  EXPECT_GT(Render()->Ink(text), 0) << "the caret";
  Platform::HtmlDriver::TypeText(edit, L"selected");
  EXPECT_EQ(Selected(*Render(), text), 0);
  Platform::HtmlDriver::PressKey(edit, 'A', CONTROL_KEY_PRESSED);
  EXPECT_GT(Selected(*Render(), text), 40);

  const RECT list = Box("SCROLLER");
  const POINT middle = Inside(list, 50, 10);
  {
    auto picture = Render();
    EXPECT_TRUE(Near(picture->At(middle.x, middle.y), Rgb{200, 0, 0}));
    EXPECT_TRUE(Near(picture->At(middle.x, list.bottom + 5), Rgb{255, 255, 255})) << "the second row is clipped";
  }
  host.ById("SCROLLER").set_scroll_pos(POINT{0, 20});
  EXPECT_TRUE(Near(Render()->At(middle.x, middle.y), Rgb{0, 0, 200}));
}

TEST_F(HtmlRender, TheMediaTypeChoosesTheRulesThatPaint) {
  const char page[] = "<html><head><style>body { height: 100px; background-color: white; }"
                      "@media contrast-screen { body { background-color: black; } }</style></head><body></body></html>";
  ASSERT_TRUE(HTMLayoutSetMediaType(host.window, L"contrast-screen"));
  ASSERT_TRUE(HTMLayoutLoadHtml(host.window, reinterpret_cast<const BYTE*>(page), sizeof page - 1));
  EXPECT_TRUE(Near(Render()->At(10, 10), {0, 0, 0}));
  ASSERT_TRUE(HTMLayoutSetMediaType(host.window, L"screen"));
  ASSERT_TRUE(HTMLayoutLoadHtml(host.window, reinterpret_cast<const BYTE*>(page), sizeof page - 1));
  EXPECT_TRUE(Near(Render()->At(10, 10), {255, 255, 255}));
}

TEST(HtmlRenderPage, APageRendersAtTheWidthAskedAndItsOwnHeight) {
  // Rows written straight into a table, as the client's pages do, still stack as rows.
  Platform::Html::PageSnapshot page;
  page.html = "<html><body style='background-color: rgb(0, 0, 255)'><table>"
              "<tr><td style='height: 40px'>a</td></tr>\n  <tr><td style='height: 40px'>b</td></tr></table></body></html>";
  page.width = 200;
  const std::string own = TestEnv::Root() + "/own-height.png";
  ASSERT_TRUE(Platform::Html::RenderPageToPng(page, Platform::Utf8ToWide(own)));
  Picture tall(own);
  ASSERT_TRUE(tall.ok());
  EXPECT_EQ(tall.width(), 200);
  EXPECT_GE(tall.height(), 80);
  EXPECT_LE(tall.height(), 100);
  EXPECT_TRUE(Near(tall.At(150, tall.height() - 2), {0, 0, 255}));

  page.height = 50;
  const std::string fixed = TestEnv::Root() + "/fixed-height.png";
  ASSERT_TRUE(Platform::Html::RenderPageToPng(page, Platform::Utf8ToWide(fixed)));
  EXPECT_EQ(Picture(fixed).height(), 50);
  page.html.clear();
  EXPECT_FALSE(Platform::Html::RenderPageToPng(page, Platform::Utf8ToWide(fixed))) << "no page";
}

// Pages taller than a cairo image can be: the picture is written in strips, every one painted.
TEST(TallPages, APageOfFortyThousandPixelsIsRenderedWhole) {
  Platform::Html::PageSnapshot page;
  page.html = "<html><body style='margin: 0; background-color: white'>"
              "<div style='height: 100px; background-color: rgb(220, 0, 0)'></div>"
              "<div style='height: 19850px'></div>"
              "<div style='height: 100px; background-color: rgb(0, 160, 0)'></div>"
              "<div style='height: 19850px'></div>"
              "<div style='height: 100px; background-color: rgb(0, 0, 220)'></div></body></html>";
  page.width = 120;
  const std::string path = TestEnv::Root() + "/tall.png";
  ASSERT_TRUE(Platform::Html::RenderPageToPng(page, Platform::Utf8ToWide(path)));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
  ASSERT_EQ(image.width, 120u);
  ASSERT_EQ(image.height, 40000u);
  auto at = [&](int x, int y) {
    const png_byte* p = pixels.data() + (static_cast<size_t>(y) * image.width + x) * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  struct Band {
    int y;
    Rgb color;
  } bands[] = {{50, {220, 0, 0}}, {10000, {255, 255, 255}}, {19990, {0, 160, 0}}, {32766, {255, 255, 255}},
               {32768, {255, 255, 255}}, {39950, {0, 0, 220}}};
  for (const Band& band : bands) EXPECT_TRUE(Near(at(60, band.y), band.color)) << "at y=" << band.y;
}

// A picture of a page is decoded only as large as a surface takes and the cap allows: a wider one
// or a larger one is no picture, not a surface without pixels.
TEST(HtmlPictures, APictureBeyondWhatASurfaceTakesIsNoPicture) {
  const struct {
    png_uint_32 width, height;
    bool decoded;
  } cases[] = {{100, 1, true}, {32767, 1, true}, {40000, 1, false}, {1, 40000, false}, {8193, 4096, false}};
  for (const auto& c : cases) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = c.width;
    image.height = c.height;
    image.format = PNG_FORMAT_GRAY;
    const std::vector<png_byte> pixels(static_cast<size_t>(c.width) * c.height, 0x80);
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr));
    std::string bytes(size, '\0');
    ASSERT_TRUE(png_image_write_to_memory(&image, &bytes[0], &size, 0, pixels.data(), 0, nullptr));
    bytes.resize(size);
    cairo_surface_t* surface = Platform::Html::DecodeImage(bytes);
    EXPECT_EQ(surface != nullptr, c.decoded) << c.width << " x " << c.height;
    if (!surface) continue;
    EXPECT_EQ(cairo_image_surface_get_width(surface), static_cast<int>(c.width));
    EXPECT_EQ(cairo_image_surface_get_height(surface), static_cast<int>(c.height));
    cairo_surface_destroy(surface);
  }
}

}  // namespace

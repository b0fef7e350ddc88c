// The client's look: every page of the resource library on the theme in both media, the theme's
// colours and fonts where pages show them, and the icons the windows name.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "Platform/htmlayout/Dom.h"
#include "Platform/kernel/Kernel.h"
#include "ThemeFixture.h"
#include "support/TestSupport.h"

namespace {

using ThemeTest::Colour;
using ThemeTest::PageWindow;
using ThemeTest::Tokens;

const std::wstring kScreen = L"screen";
const std::wstring kContrast = L"contrast-screen";

std::string Temp(const std::string& name) { return TestEnv::Root() + "/" + name; }

bool HasScheme(const std::wstring& uri) {
  const size_t colon = uri.find(L':');
  return colon != std::wstring::npos && colon > 1 && uri.find(L'/') > colon;
}

TEST(ResourcePages, EveryPageLoadsItsResourcesLinksTheThemeAndRendersInBothMedia) {
  int pages = 0;
  for (const ThemeTest::File& file : ThemeTest::LibraryFiles()) {
    if (file.type != "htm") continue;
    ++pages;
    const std::string page = file.name + ".htm";
    std::vector<uint32_t> screen;
    for (const std::wstring& media : {kScreen, kContrast}) {
      PageWindow window(page, media, 520, 0);
      ASSERT_TRUE(window.loaded) << page;
      bool theme = false;
      for (const auto& request : window.requests) {
        const std::string uri = Platform::WideToUtf8(request.first);
        EXPECT_TRUE(request.second) << page << " asks for " << uri << ", which the library does not have";
        EXPECT_FALSE(HasScheme(request.first)) << page << " reaches beyond the library: " << uri;
        theme = theme || uri == "theme.css";
      }
      EXPECT_TRUE(theme) << page << " does not link theme.css";
      ASSERT_TRUE(window.Render(Temp(file.name + ".png"))) << page;
      EXPECT_GT(ThemeTest::DistinctColours(window.pixels), 2u) << page << " renders blank";
      if (media == kScreen) {
        screen = window.pixels;
      } else {
        EXPECT_NE(window.pixels, screen) << page << " looks the same in the contrast media";
      }
    }
  }
  EXPECT_GE(pages, 9);
}

TEST(ClientTheme, PagesShowTheWindowBackgroundAndThePrimaryButton) {
  PageWindow window("register.htm", kScreen, 340, 0);
  ASSERT_TRUE(window.Render(Temp("register-screen.png")));
  const RECT button = window.Box("[id='OK']");
  ASSERT_GT(button.right - button.left, 10);
  EXPECT_EQ(window.Pixel(button.left + 3, (button.top + button.bottom) / 2), Colour(Tokens().at("primary")));
  const RECT content = window.Box(".content");
  EXPECT_EQ(window.Pixel(content.left + 2, content.top + 2), Colour(Tokens().at("window-bg")));
}

int Brightness(uint32_t rgb) { return static_cast<int>(((rgb >> 16) & 0xff) + ((rgb >> 8) & 0xff) + (rgb & 0xff)); }

// The brightness of the darkest pixel of a box: for dark text on a light field, how dark the
// text's ink gets (its edges are blended, its stems reach the colour).
int Darkest(const PageWindow& window, RECT box) {
  int darkest = 3 * 255;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) darkest = std::min(darkest, Brightness(window.Pixel(x, y)));
  return darkest;
}

// An empty field shows its "novalue" hint in the hint colour; the hint is no value, and a value
// set replaces it in the text colour.
TEST(ClientTheme, AnEmptyFieldShowsItsHintInTheHintColour) {
  PageWindow window("register.htm", kScreen, 340, 0);
  ASSERT_TRUE(window.Render(Temp("hint.png")));
  const RECT box = window.Box("[id='REG_EMAIL']");
  const int hint = Brightness(Colour(Tokens().at("text-hint")));
  const int text = Brightness(Colour(Tokens().at("text")));
  const int shown = Darkest(window, box);
  EXPECT_LT(shown, 3 * 255 - 100) << "no hint is shown";
  EXPECT_GE(shown, hint - 40) << "the hint is darker than the hint colour";
  htmlayout::dom::element field = htmlayout::dom::element::root_element(window.window).find_first("[id='REG_EMAIL']");
  EXPECT_TRUE(field.get_value().to_string().empty());

  field.set_value(json::value(L"ann@example.com"));
  ASSERT_TRUE(window.Render(Temp("value.png")));
  EXPECT_LT(Darkest(window, box), (hint + text) / 2) << "the value is not in the text colour";
}

// The darkest and the lightest colour of a box; text and its background in two-colour media.
std::pair<uint32_t, uint32_t> Extremes(const PageWindow& window, RECT box) {
  std::map<uint32_t, int> counts;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) ++counts[window.Pixel(x, y)];
  uint32_t background = counts.begin()->first;
  for (const auto& c : counts)
    if (c.second > counts[background]) background = c.first;
  uint32_t text = background;
  for (const auto& c : counts)
    if (ThemeTest::ContrastRatio(c.first, background) > ThemeTest::ContrastRatio(text, background)) text = c.first;
  return {text, background};
}

TEST(ClientTheme, TextInTheContrastMediaHasAContrastOfSevenToOne) {
  const struct {
    const char* page;
    const char* selector;
  } cases[] = {{"register.htm", ".title-text"}, {"register.htm", ".hint"},   {"register.htm", "[id='OK']"},
               {"register.htm", "[id='CANCEL']"}, {"dlgpostmsg.htm", ".label"}, {"cfguser.htm", ".strip > [panel]"},
               {"notify.htm", ".caption"}};
  for (const auto& c : cases) {
    PageWindow window(c.page, kContrast, 520, 0);
    ASSERT_TRUE(window.Render(Temp("contrast.png"))) << c.page;
    const RECT box = window.Box(c.selector);
    ASSERT_GT(box.right - box.left, 4) << c.page << " " << c.selector;
    const auto [text, background] = Extremes(window, box);
    EXPECT_GE(ThemeTest::ContrastRatio(text, background), 7.0) << c.page << " " << c.selector;
  }
}

// The face pango picks for the first character of `text` in the theme's font stack.
std::string FaceFor(const char* text) {
  std::string stack = Tokens().at("font-stack");
  stack.erase(std::remove(stack.begin(), stack.end(), '"'), stack.end());
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = pango_font_description_from_string((stack + " 12px").c_str());
  pango_layout_set_font_description(layout, description);
  pango_layout_set_text(layout, text, -1);
  std::string face;
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (line && line->runs) {
    auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
    PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
    face = pango_font_description_get_family(used);
    pango_font_description_free(used);
  }
  pango_font_description_free(description);
  g_object_unref(layout);
  g_object_unref(context);
  return face;
}

TEST(ClientTheme, LatinAndCjkTextResolveToNotoFaces) {
  EXPECT_EQ(FaceFor("Tessel"), "Noto Sans");
  EXPECT_EQ(FaceFor("中文").rfind("Noto Sans CJK", 0), 0u) << FaceFor("中文");
  EXPECT_EQ(FaceFor("日本語").rfind("Noto Sans CJK", 0), 0u) << FaceFor("日本語");
}

const ThemeTest::File* LibraryFile(const std::string& name, const std::string& type) {
  for (const ThemeTest::File& f : ThemeTest::LibraryFiles())
    if (strcasecmp(f.name.c_str(), name.c_str()) == 0 && f.type == type) return &f;
  return nullptr;
}

TEST(ClientTheme, EveryNamedIconExistsAtItsSizesAndIsNotBlank) {
  struct Icon {
    std::string name;
    int width, height;
  };
  std::vector<Icon> icons = {{"KIVO", 32, 32},      {"KIVO_16", 16, 16},      {"KIVO_48", 48, 48},   {"KIVO_256", 256, 256},
                             {"KIVOMSGR", 32, 32},  {"KIVOMSGR_16", 16, 16},  {"KIVOMSGR_48", 48, 48},
                             {"user_logo", 48, 48}, {"CAMERA_L", 160, 120},   {"CAMERA_GRAY_L", 160, 120}};
  for (const char* status : {"ONLINE", "BUSY", "LEAVE", "OFFLINE"}) {
    for (const char* variant : {"", "_HC", "_MOBILE", "_MOBILE_HC"}) icons.push_back({std::string(status) + variant, 16, 16});
  }
  for (const char* action : {"dock", "undock", "fullscreen", "options", "search", "addfriend", "send", "faces", "picture",
                             "file", "screenshot", "history", "stop"}) {
    icons.push_back({action, 16, 16});
    icons.push_back({std::string(action) + "_hc", 16, 16});
  }
  for (const char* caption : {"caption_min", "caption_max", "caption_restore", "caption_close"}) icons.push_back({caption, 16, 16});
  for (int k = 1; k <= 43; ++k) icons.push_back({"face_" + std::to_string(k), 24, 24});
  for (const Icon& icon : icons) {
    const ThemeTest::File* file = LibraryFile(icon.name, "png");
    ASSERT_NE(file, nullptr) << icon.name;
    const std::string path = Temp(icon.name + ".png");
    TestEnv::WriteFile(path, file->bytes);
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS) << icon.name;
    EXPECT_EQ(cairo_image_surface_get_width(surface), icon.width) << icon.name;
    EXPECT_EQ(cairo_image_surface_get_height(surface), icon.height) << icon.name;
    cairo_surface_destroy(surface);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(ThemeTest::ReadPng(path, pixels, w, h));
    EXPECT_GT(ThemeTest::DistinctColours(pixels), 1u) << icon.name << " is blank";
  }
}

TEST(ClientTheme, TheStatusStripHoldsMaskedSixteenPixelImages) {
  for (const char* strip : {"ICON_STATUS", "ICON_STATUS_HC"}) {
    const ThemeTest::File* file = LibraryFile(strip, "bmp");
    ASSERT_NE(file, nullptr) << strip;
    const std::string& b = file->bytes;
    ASSERT_GT(b.size(), 54u);
    auto number = [&b](size_t at, int bytes) {
      uint32_t v = 0;
      for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
      return v;
    };
    ASSERT_EQ(b.substr(0, 2), "BM");
    const uint32_t width = number(18, 4), height = number(22, 4), bits = number(28, 2), offset = number(10, 4);
    EXPECT_EQ(height, 16u) << strip;
    EXPECT_EQ(bits, 24u) << strip;
    ASSERT_EQ(width % 16, 0u) << strip;
    EXPECT_GE(width / 16, 22u) << strip;
    const uint32_t stride = (width * 3 + 3) & ~3u;
    ASSERT_GE(b.size(), offset + stride * height);
    for (uint32_t image = 0; image < width / 16; ++image) {
      int mask = 0, drawn = 0;
      for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = image * 16; x < image * 16 + 16; ++x) {
          const size_t at = offset + y * stride + x * 3;
          const bool magenta = static_cast<unsigned char>(b[at]) == 255 && b[at + 1] == 0 && static_cast<unsigned char>(b[at + 2]) == 255;
          (magenta ? mask : drawn)++;
        }
      }
      EXPECT_GT(mask, 0) << strip << " image " << image << " has no mask";
      EXPECT_GT(drawn, 16) << strip << " image " << image << " is empty";
    }
  }
}

}  // namespace

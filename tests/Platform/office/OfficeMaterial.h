// Test material made by the office itself: a two-slide deck (.pptx), a twelve-slide deck whose
// slides each have a background colour of their own (.pptx) and a two-page document (.docx),
// written as flat ODF text and converted once per test program, and what is read back from the
// office's output (slide counts, TIFF pages). Tests that need the office skip with the reason on a
// machine that has none.
#pragma once

#include <string>
#include <vector>

#include "Platform/user/UserTypes.h"

#define SKIP_WITHOUT_OFFICE()                                                                  \
  do {                                                                                         \
    if (!OfficeMaterial::Available()) GTEST_SKIP() << OfficeMaterial::WhyUnavailable();       \
  } while (0)

namespace OfficeMaterial {

bool Available();
// Empty when the material can be made.
std::string WhyUnavailable();

// The paths of this program's copies (made on first use), empty when the office failed.
const std::string& Deck();
const std::string& TwelveSlideDeck();
const std::string& Document();

// The background colours of the twelve slides, as 0xRRGGBB, the first slide's first.
const std::vector<unsigned long>& TwelveSlideColours();

// The slides of a deck as the office reads it back, -1 when it cannot.
int SlideCount(const std::string& deck);
// The pages of a TIFF file as libtiff reads it, -1 when it cannot.
int TiffPages(const std::string& path);

}  // namespace OfficeMaterial

#include "OfficeMaterial.h"

#include <tiffio.h>

#include <cstdio>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Processes.h"
#include "Platform/office/Office.h"
#include "Platform/office/OfficeConvert.h"
#include "Platform/office/SlidePictures.h"
#include "support/TestSupport.h"

namespace OfficeMaterial {
namespace {

const char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\"";

const char kDeckType[] = " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.presentation\">";

// A slide with its title, on the page style `background` when one is given.
std::string Slide(const std::string& name, const std::string& text, const std::string& background = "") {
  const std::string style = background.empty() ? "" : " draw:style-name=\"" + background + "\"";
  return "<draw:page draw:name=\"" + name + "\"" + style +
         "><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"20cm\" svg:height=\"3cm\"><draw:text-box><text:p>" + text +
         "</text:p></draw:text-box></draw:frame></draw:page>";
}

std::string FlatDeck(const std::string& styles, const std::string& slides) {
  return std::string(kHead) + kDeckType + "<office:automatic-styles>" + styles + "</office:automatic-styles>" +
         "<office:body><office:presentation>" + slides + "</office:presentation></office:body></office:document>\n";
}

const std::string kFlatDeck = FlatDeck("", Slide("one", "Fractions") + Slide("two", "Decimals"));

std::string Hex(unsigned long colour) {
  char text[8];
  snprintf(text, sizeof text, "#%06lx", colour);
  return text;
}

std::string TwelveSlides() {
  std::string styles, slides;
  for (size_t i = 0; i < TwelveSlideColours().size(); ++i) {
    const std::string number = std::to_string(i + 1);
    styles += "<style:style style:name=\"page" + number +
              "\" style:family=\"drawing-page\"><style:drawing-page-properties draw:fill=\"solid\" draw:fill-color=\"" +
              Hex(TwelveSlideColours()[i]) + "\" presentation:background-visible=\"true\"/></style:style>";
    slides += Slide("slide" + number, "Lesson step " + number, "page" + number);
  }
  return FlatDeck(styles, slides);
}

const std::string kFlatDocument =
    std::string(kHead) +
    " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\">"
    "<office:automatic-styles><style:style style:name=\"Break\" style:family=\"paragraph\">"
    "<style:paragraph-properties fo:break-before=\"page\"/></style:style></office:automatic-styles>"
    "<office:body><office:text><text:p>Homework, page one</text:p>"
    "<text:p text:style-name=\"Break\">Homework, page two</text:p></office:text></office:body></office:document>\n";

// The flat text converted by the office, kept beside this program's other material.
std::string Made(const std::string& name, const std::string& flat, const wchar_t* format) {
  if (!Available()) return std::string();
  Platform::office::PrivateFolder work;
  const std::wstring source = work.Path() + Platform::Utf8ToWide(name);
  TestEnv::WriteFile(Platform::WideToUtf8(source), flat);
  const std::wstring made = Platform::office::ConvertWithOffice(source, format, work);
  if (made.empty()) return std::string();
  const std::string kept = TestEnv::Root() + "/material/" + Platform::WideToUtf8(made.substr(made.rfind(L'/') + 1));
  TestEnv::WriteFile(kept, TestEnv::ReadFile(Platform::WideToUtf8(made)));
  return kept;
}

}  // namespace

bool Available() { return WhyUnavailable().empty(); }

std::string WhyUnavailable() {
  if (!Platform::office::OfficeAvailable()) return "LibreOffice (soffice) is not installed";
  if (Platform::office::GhostscriptProgram().empty()) return "ghostscript (gs) is not installed";
  if (Platform::office::PictureProgram().empty()) return "poppler-utils (pdftoppm) is not installed";
  return std::string();
}

const std::string& Deck() {
  static const std::string deck = Made("lesson.fodp", kFlatDeck, L"pptx");
  return deck;
}

const std::vector<unsigned long>& TwelveSlideColours() {
  static const std::vector<unsigned long> colours{0xc0392b, 0xe67e22, 0xf1c40f, 0x27ae60, 0x16a085, 0x2980b9,
                                                  0x8e44ad, 0x2c3e50, 0xd35400, 0x7f8c8d, 0x1abc9c, 0x6d4c41};
  return colours;
}

const std::string& TwelveSlideDeck() {
  static const std::string deck = Made("steps.fodp", TwelveSlides(), L"pptx");
  return deck;
}

const std::string& Document() {
  static const std::string document = Made("homework.fodt", kFlatDocument, L"docx");
  return document;
}

int SlideCount(const std::string& deck) {
  Platform::office::PrivateFolder work;
  const std::wstring copy = work.CopyIn(Platform::Utf8ToWide(deck), L"read-back.ppt");
  const std::wstring flat = copy.empty() ? std::wstring() : Platform::office::ConvertWithOffice(copy, L"fodp", work);
  if (flat.empty()) return -1;
  const std::string text = TestEnv::ReadFile(Platform::WideToUtf8(flat));
  int slides = 0;
  for (size_t at = text.find("<draw:page "); at != std::string::npos; at = text.find("<draw:page ", at + 1)) ++slides;
  return slides;
}

int TiffPages(const std::string& path) {
  TIFFSetWarningHandler(nullptr);
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) return -1;
  const int pages = TIFFNumberOfDirectories(tiff);
  TIFFClose(tiff);
  return pages;
}

}  // namespace OfficeMaterial

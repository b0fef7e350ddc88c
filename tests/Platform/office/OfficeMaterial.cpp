#include "OfficeMaterial.h"

#include <tiffio.h>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Processes.h"
#include "Platform/office/Office.h"
#include "Platform/office/OfficeConvert.h"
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

std::string Slide(const char* name, const char* text) {
  return std::string("<draw:page draw:name=\"") + name +
         "\"><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"20cm\" svg:height=\"3cm\"><draw:text-box><text:p>" +
         text + "</text:p></draw:text-box></draw:frame></draw:page>";
}

const std::string kFlatDeck = std::string(kHead) +
                              " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.presentation\">"
                              "<office:body><office:presentation>" +
                              Slide("one", "Fractions") + Slide("two", "Decimals") +
                              "</office:presentation></office:body></office:document>\n";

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

bool Available() { return Platform::office::OfficeAvailable() && !Platform::office::GhostscriptProgram().empty(); }

std::string WhyUnavailable() {
  if (!Platform::office::OfficeAvailable()) return "LibreOffice (soffice) is not installed";
  return "ghostscript (gs) is not installed";
}

const std::string& Deck() {
  static const std::string deck = Made("lesson.fodp", kFlatDeck, L"pptx");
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

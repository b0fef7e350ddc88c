// The decoders a peer's or a server's picture reaches: the picture class from memory and from a
// file (format by contents), the document converter's page images from a TIFF and from a PNG
// file, the HTML engine's image decoder, and the cast playback's picture taking a decoded frame
// (its size, depth and offset from the input's first bytes). Promises: no picture beyond its
// decoder's cap is made; a surface is whole and of the picture's size; the page images are BMP
// files right in the converter's folder, named after the document, and nothing else is written;
// a frame is taken only when it holds the rows its size needs, and one refused leaves the picture
// as it was.
#include <cairo.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/Paths.h"
#include "FuzzFiles.h"
#include "FuzzTarget.h"
#include "Platform/htmlayout/PaintContainer.h"
#include "Platform/imgkit/CxImage.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/KivoCast2/DibFrame.h"
#include "Tessel/kivoshare_draw/Tif2Bmp.h"

namespace {

std::string Base() {
  static const std::string base = Fuzz::OwnFolder("pictures-fuzz");
  return base;
}

// The converter writes below the user's local data: for the input, a folder of this target's.
class DataFolder {
 public:
  DataFolder() : saved_(std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "") {
    setenv("XDG_DATA_HOME", (Base() + "data").c_str(), 1);
  }
  ~DataFolder() {
    if (saved_.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", saved_.c_str(), 1);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

 private:
  const std::string saved_;
};

std::string PagesFolder() { return Platform::WideToUtf8(GetTempFolder(L"vaneprint")); }

// What a conversion leaves below the target's folder: folders, and its input.
std::string g_input;
int CheckLeft(const char* path, const struct stat*, int kind, struct FTW*) {
  FUZZ_CHECK(kind == FTW_D || path == g_input);
  return 0;
}

void CheckPicture(const CxImage& picture) {
  if (!picture.IsValid()) return;
  FUZZ_CHECK(uint64_t{picture.GetWidth()} * picture.GetHeight() <= CxImage::kLargestPixels);
}

// Every file the converter wrote: "<folder>doc_NNN.bmp", a BMP file, one a page.
void CheckPages(const std::vector<std::wstring>& pages) {
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string page = Platform::WideToUtf8(pages[i]);
    FUZZ_CHECK(page.compare(0, PagesFolder().size(), PagesFolder()) == 0);
    const std::string name = page.substr(PagesFolder().size());
    FUZZ_CHECK(name.size() == 11 && name.compare(0, 4, "doc_") == 0 && name.compare(7, 4, ".bmp") == 0);
    FUZZ_CHECK(Fuzz::ReadFile(page).compare(0, 2, "BM") == 0);
  }
}

void Convert(const std::string& path) {
  const DataFolder data;
  CTif2Bmp converter;
  converter.SetPath(Platform::Utf8ToWide(path));
  const std::vector<std::wstring> pages = converter.Convert();
  CheckPages(pages);
  for (const std::wstring& page : pages) std::remove(Platform::WideToUtf8(page).c_str());
  g_input = path;
  nftw(Base().c_str(), CheckLeft, 16, FTW_PHYS);
}

void CheckSurface(const std::string& bytes) {
  cairo_surface_t* surface = Platform::Html::DecodeImage(bytes);
  if (!surface) return;
  FUZZ_CHECK(cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_data(surface));
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  FUZZ_CHECK(width > 0 && height > 0 && uint64_t(width) * height <= Platform::Html::kLargestImagePixels);
  cairo_surface_destroy(surface);
}

int Le16(const uint8_t* at) { return at[0] | at[1] << 8; }

// x, y, width and height as 16-bit numbers, the depth as a byte, then the pixels.
void CheckFrame(const uint8_t* data, size_t size) {
  if (size < 9) return;
  const int x = Le16(data), y = Le16(data + 2), width = Le16(data + 4), height = Le16(data + 6), bpp = data[8];
  CDibFrame picture;
  const int shownWidth = picture.Width(), shownHeight = picture.Height();
  if (!picture.SetFrame(data + 9, static_cast<int>(size - 9), x, y, width, height, bpp)) {
    FUZZ_CHECK(picture.Width() == shownWidth && picture.Height() == shownHeight);
    return;
  }
  const uint64_t bytesPerPixel = bpp / 8;
  FUZZ_CHECK((uint64_t(x) + uint64_t(y) * width + uint64_t(width) * height) * bytesPerPixel <= size - 9);
  FUZZ_CHECK(picture.Width() == width && picture.Height() == height);
}

}  // namespace

TESSEL_FUZZ_TARGET(Pictures) {
  const std::string bytes = Fuzz::Bytes(data, size);
  CxImage fromMemory;
  fromMemory.Decode(data, static_cast<DWORD>(size), CXIMAGE_FORMAT_UNKNOWN);
  CheckPicture(fromMemory);
  for (const char* name : {"doc.tif", "doc.png"}) {
    const std::string path = Base() + name;
    Fuzz::WriteFile(path, bytes);
    CxImage fromFile(Platform::Utf8ToWide(path).c_str(), CXIMAGE_FORMAT_UNKNOWN);
    CheckPicture(fromFile);
    Convert(path);
    std::remove(path.c_str());
  }
  CheckSurface(bytes);
  CheckFrame(data, size);
  return 0;
}

// Pictures of each kind the decoders read, written by the picture class itself.
TESSEL_FUZZ_SEEDS(Pictures) {
  std::vector<BYTE> rows(static_cast<size_t>(24) * 3 * 16);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<BYTE>(i * 7);
  CxImage picture, grey;
  picture.CreateFromArray(rows.data(), 24, 16, 24, 24 * 3, false);
  grey.CreateFromArray(rows.data(), 24, 16, 8, 24, false);  // what a GIF file holds
  std::vector<std::string> seeds;
  const struct {
    DWORD format;
    const char* name;
  } kinds[] = {{CXIMAGE_FORMAT_PNG, "s.png"}, {CXIMAGE_FORMAT_JPG, "s.jpg"}, {CXIMAGE_FORMAT_BMP, "s.bmp"},
               {CXIMAGE_FORMAT_GIF, "s.gif"}, {CXIMAGE_FORMAT_TIF, "s.tif"}};
  for (const auto& kind : kinds) {
    const std::string path = Base() + kind.name;
    CxImage& saved = kind.format == CXIMAGE_FORMAT_GIF ? grey : picture;
    if (saved.Save(Platform::Utf8ToWide(path).c_str(), kind.format)) seeds.push_back(Fuzz::ReadFile(path));
    std::remove(path.c_str());
  }
  // A frame of 4 x 2 pixels at 24 bits.
  std::string frame = {4, 0, 0, 0, 4, 0, 2, 0, 24};
  frame += std::string(4 * 2 * 3 + 12, '\x7f');
  seeds.push_back(frame);
  return seeds;
}

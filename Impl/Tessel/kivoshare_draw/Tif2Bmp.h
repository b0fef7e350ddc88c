// Page images of a document: a multi-page TIFF file becomes one BMP file per page, a PNG or JPEG
// picture one BMP file, in the image folder "vaneprint" of the temporary folder, named after the
// document ("report.tif" gives report_001.bmp, report_002.bmp ...). A BMP picture is its own page.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CTif2Bmp {
 public:
  // The process's converter, made on first use.
  static std::shared_ptr<CTif2Bmp> Instance();

  void SetPath(const std::wstring& path) { path_ = path; }
  // The page images in page order; a page whose image could not be written is left out (the
  // later pages keep their numbers). Empty for a file that is no picture or cannot be read.
  std::vector<std::wstring> Convert();

  // The picture kind by the text after the path's last dot (CXIMAGE_FORMAT_...), -1 for none.
  static int KindOf(const std::wstring& path);
  // "<folder><base name>_<page, three digits>.bmp"; the base name ends before the file name's
  // first dot.
  static std::wstring PageImagePath(const std::wstring& folder, const std::wstring& source, int page);

 private:
  std::vector<std::wstring> ConvertPages(const std::wstring& folder);
  std::wstring path_;
};

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Platform/comctl/CommCtrl.h"
#include "Platform/kernel/LastError.h"
#include "Platform/resources/Resources.h"

namespace {

// A BMP file's pixels as CreateBitmap takes them: rows top down, each padded to 16 bits.
HBITMAP BitmapFromFile(const BYTE* file, DWORD size) {
  BITMAPFILEHEADER header;
  BITMAPINFOHEADER info;
  if (size < sizeof header + sizeof info) return nullptr;
  std::memcpy(&header, file, sizeof header);
  std::memcpy(&info, file + sizeof header, sizeof info);
  const int depth = info.biBitCount;
  if (header.bfType != 0x4D42 || info.biCompression != BI_RGB || (depth != 24 && depth != 32) || info.biWidth <= 0 ||
      info.biHeight == 0 || info.biWidth > 16384 || info.biHeight > 16384 || info.biHeight < -16384)
    return nullptr;
  const int width = info.biWidth;
  const int height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
  const size_t fileStride = ((static_cast<size_t>(width) * depth + 31) / 32) * 4;
  const size_t stride = ((static_cast<size_t>(width) * depth + 15) / 16) * 2;
  if (header.bfOffBits > size || size - header.bfOffBits < fileStride * height) return nullptr;
  std::vector<BYTE> rows(stride * height);
  for (int y = 0; y < height; ++y) {
    const int fileRow = info.biHeight > 0 ? height - 1 - y : y;
    std::memcpy(&rows[stride * y], file + header.bfOffBits + fileStride * fileRow, stride);
  }
  return CreateBitmap(width, height, 1, static_cast<UINT>(depth), rows.data());
}

std::wstring NameKey(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
  return name;
}

}  // namespace

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int, int, UINT flags) {
  if (type != IMAGE_BITMAP || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  static std::mutex lock;
  static std::map<std::pair<HINSTANCE, std::wstring>, HBITMAP> shared;
  std::lock_guard<std::mutex> guard(lock);
  const auto key = std::make_pair(module, NameKey(name));
  if (flags & LR_SHARED) {
    auto found = shared.find(key);
    if (found != shared.end()) return found->second;
  }
  HRSRC resource = FindResourceW(module, name, RT_BITMAP);
  if (!resource) return nullptr;
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
  HBITMAP bitmap = bytes ? BitmapFromFile(bytes, SizeofResource(module, resource)) : nullptr;
  if (!bitmap) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  if (flags & LR_SHARED) shared[key] = bitmap;
  return bitmap;
}

#include "Common/BitmapFiles.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Platform/kernel/Files.h"

namespace {

const DWORD kFileHeaderSize = sizeof(BITMAPFILEHEADER);
const DWORD kInfoSize = sizeof(BITMAPINFOHEADER);

DWORD RowBytes(int bitCount, int width) { return static_cast<DWORD>(((bitCount * width + 31) / 32) * 4); }
DWORD ColourEntries(int bitCount) { return bitCount <= 8 ? 1u << bitCount : 0; }

int RoundDepth(int bits, int above16) {
  if (bits <= 1) return 1;
  if (bits <= 4) return 4;
  if (bits <= 8) return 8;
  if (bits <= 16) return 16;
  return above16;
}

// The file header, then the DIB header with its colour entries, then the pixels.
bool WriteBitmapFile(const wchar_t* path, const void* info, DWORD infoBytes, const void* pixels, DWORD pixelBytes) {
  FILE* file = _wfopen(path, L"wb");
  if (!file) return false;
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;  // "BM"
  header.bfOffBits = kFileHeaderSize + infoBytes;
  header.bfSize = header.bfOffBits + pixelBytes;
  bool written = fwrite(&header, kFileHeaderSize, 1, file) == 1 && fwrite(info, infoBytes, 1, file) == 1 &&
                 (pixelBytes == 0 || fwrite(pixels, pixelBytes, 1, file) == 1);
  return fclose(file) == 0 && written;
}

// A header with room for its colour entries and its pixels, in one block.
std::vector<BYTE> HeaderBlock(const BITMAP& bm, int bitCount, DWORD extra) {
  std::vector<BYTE> block(kInfoSize + 4 * ColourEntries(bitCount) + extra);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
  header->biSize = kInfoSize;
  header->biWidth = bm.bmWidth;
  header->biHeight = bm.bmHeight;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(bitCount);
  header->biCompression = BI_RGB;
  header->biSizeImage = RowBytes(bitCount, bm.bmWidth) * bm.bmHeight;
  header->biClrUsed = ColourEntries(bitCount);
  return block;
}

}  // namespace

int FillBitmapInfoFromHandle(HBITMAP bitmap, BITMAPINFOHEADER* header) {
  BITMAP bm{};
  if (!header || !GetObjectW(reinterpret_cast<HGDIOBJ>(bitmap), sizeof bm, &bm)) return 0;
  const int depth = RoundDepth(static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel), 32);
  header->biSize = kInfoSize;
  header->biWidth = bm.bmWidth;
  header->biHeight = bm.bmHeight;
  header->biPlanes = bm.bmPlanes;
  header->biBitCount = bm.bmBitsPixel;
  header->biCompression = BI_RGB;
  header->biClrImportant = 0;
  header->biClrUsed = ColourEntries(depth);
  header->biSizeImage = RowBytes(depth, bm.bmWidth) * bm.bmHeight;
  return 1;
}

int FillBitmapInfo(int width, int height, int bitCount, BITMAPINFOHEADER* header) {
  const int depth = bitCount <= 8 ? RoundDepth(bitCount, 24) : 24;
  header->biSize = kInfoSize;
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(depth);
  header->biCompression = BI_RGB;
  header->biClrImportant = 0;
  header->biClrUsed = ColourEntries(depth);
  header->biSizeImage = height * RowBytes(depth, width);
  return 1;
}

int SaveBitmapToFile(const wchar_t* path, BITMAPINFOHEADER* header, HBITMAP bitmap, HDC dc) {
  std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[header->biSizeImage]);
  if (!pixels) return 0;
  if (!GetDIBits(dc, bitmap, 0, static_cast<UINT>(header->biHeight < 0 ? -header->biHeight : header->biHeight),
                 pixels.get(), reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS)) {
    return 0;
  }
  return WriteBitmapFile(path, header, header->biSize + 4 * header->biClrUsed, pixels.get(), header->biSizeImage);
}

HGLOBAL CreatePackedDib(HBITMAP bitmap, int bitCount) {
  BITMAP bm{};
  if (!GetObjectW(reinterpret_cast<HGDIOBJ>(bitmap), sizeof bm, &bm)) return nullptr;
  const DWORD pixelBytes = RowBytes(bitCount, bm.bmWidth) * bm.bmHeight;
  const DWORD infoBytes = kInfoSize + 4 * ColourEntries(bitCount);
  HGLOBAL block = GlobalAlloc(GHND, infoBytes + pixelBytes);
  if (!block) return nullptr;
  BYTE* memory = static_cast<BYTE*>(GlobalLock(block));
  const std::vector<BYTE> header = HeaderBlock(bm, bitCount, 0);
  memcpy(memory, header.data(), header.size());
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), memory + infoBytes,
                             reinterpret_cast<BITMAPINFO*>(memory), DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteDC(screen);
  GlobalUnlock(block);
  if (rows) return block;
  GlobalFree(block);
  return nullptr;
}

int SaveBitmapAtScreenDepth(HBITMAP bitmap, const wchar_t* path) {
  BITMAP bm{};
  if (!GetObjectW(reinterpret_cast<HGDIOBJ>(bitmap), sizeof bm, &bm)) return 0;
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  const int depth = RoundDepth(GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES), 24);
  const DWORD infoBytes = kInfoSize + 4 * ColourEntries(depth);
  const DWORD pixelBytes = RowBytes(depth, bm.bmWidth) * bm.bmHeight;
  std::vector<BYTE> block = HeaderBlock(bm, depth, pixelBytes);
  HPALETTE previous = SelectPalette(screen, reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  RealizePalette(screen);
  const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), block.data() + infoBytes,
                             reinterpret_cast<BITMAPINFO*>(block.data()), DIB_RGB_COLORS);
  if (previous) SelectPalette(screen, previous, FALSE);
  DeleteDC(screen);
  if (!rows) return 0;
  return WriteBitmapFile(path, block.data(), infoBytes, block.data() + infoBytes, pixelBytes) ? 1 : 0;
}

int WriteRawBitmapFile(const BYTE* pixels, int width, int height, int bitCount, const wchar_t* path) {
  const int depth = RoundDepth(bitCount, 24);
  const DWORD pixelBytes = ((depth * width + 31) / 32) * height * 4;
  BITMAPINFOHEADER header{};
  header.biSize = kInfoSize;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(depth);
  return WriteBitmapFile(path, &header, kInfoSize, pixels, pixelBytes) ? 0 : -1;
}

void ConvertBgraToRgb(const BYTE* source, BYTE* destination, int length) {
  for (int i = 0; i + 4 <= length; i += 4, destination += 3) {
    destination[0] = source[i + 2];
    destination[1] = source[i + 1];
    destination[2] = source[i];
  }
}

void SwapRgbBgr(const BYTE* source, BYTE* destination, int length) {
  for (int i = 0; i + 3 <= length; i += 3) {
    destination[i] = source[i + 2];
    destination[i + 1] = source[i + 1];
    destination[i + 2] = source[i];
  }
}

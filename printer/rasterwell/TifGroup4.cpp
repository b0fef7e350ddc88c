#include "printer/rasterwell/MDbitstream.h"
#include "printer/rasterwell/TIFGroup3.h"
#include "printer/rasterwell/TIFStrip.h"

namespace {

// Output is collected up to this many bytes before it goes to the file.
const size_t kBufferBytes = 255000;

const char* const kPass = "0001";
const char* const kHorizontal = "001";
// Vertical modes for a1 - b1 of -3 to 3.
const char* const kVertical[7] = {"0000010", "000010", "010", "1", "011", "000011", "0000011"};
const char* const kEndOfLine = "000000000001";

// The first position at or after `start` whose colour is not `white`, or `width`.
int FindChange(const tbitstream& row, int start, int width, bool white) {
  if (start >= width) return width;
  if ((row.BitAt(start) == 1) != white) return start;
  return row.RunEnd(start, width);
}

// One row against the row above it (ITU-T T.6): pass, vertical and horizontal modes. a0 starts
// as an imaginary white pixel before the row.
void CodeRow(const tbitstream& row, const tbitstream& above, int width, TFaxBitWriter& out) {
  int a0 = 0;
  bool a0White = true;
  int a1 = FindChange(row, 0, width, true);
  int b1 = FindChange(above, 0, width, true);
  for (;;) {
    const int b2 = FindChange(above, b1, width, b1 < width ? above.BitAt(b1) == 1 : true);
    if (b2 < a1) {
      out.Put(kPass);
      a0 = b2;
    } else if (a1 - b1 >= -3 && a1 - b1 <= 3) {
      out.Put(kVertical[a1 - b1 + 3]);
      a0 = a1;
      a0White = !a0White;
    } else {
      const int a2 = FindChange(row, a1, width, !a0White);
      out.Put(kHorizontal);
      out.PutRun(a1 - a0, a0White);
      out.PutRun(a2 - a1, !a0White);
      a0 = a2;
    }
    if (a0 >= width) return;
    a1 = FindChange(row, a0, width, a0White);
    // b1: the first change on the row above after a0 to the colour opposite a0's.
    b1 = FindChange(above, a0, width, !a0White);
    b1 = FindChange(above, b1, width, a0White);
  }
}

}  // namespace

uint32_t WriteGroup4Strip(const Vcl::TBitmap& page, Vcl::TFileStream& file) {
  const int width = page.Width();
  const std::vector<uint8_t> white(static_cast<size_t>(page.RowBytes()), 0xFF);
  uint32_t count = 0;
  TFaxBitWriter writer;
  const auto flush = [&] {
    file.WriteBuffer(writer.Bytes().data(), writer.Size());
    count += static_cast<uint32_t>(writer.Size());
    writer.Bytes().clear();
  };
  for (int y = 0; y < page.Height(); ++y) {
    const tbitstream above(y == 0 ? white.data() : page.ScanLine(y - 1), width);
    CodeRow(tbitstream(page.ScanLine(y), width), above, width, writer);
    if (writer.Size() >= kBufferBytes) flush();
  }
  // The end of the block: two end-of-line codes.
  writer.Put(kEndOfLine);
  writer.Put(kEndOfLine);
  writer.Align();
  flush();
  return count;
}

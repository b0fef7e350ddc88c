#include "Updrift/FileCodec.h"

#include <zlib.h>

#include <vector>

#include "Common/FileReader.h"
#include "Common/Paths.h"
#include "Platform/kernel/CodePages.h"

namespace Updrift {

namespace {

const int kChunk = 8192;
const int kGzipWriteChunk = 260;
const int kGzipReadChunk = 10240;

// Source and destination opened as the codec needs them: the source only when it has bytes.
struct OpenFiles {
  Common::CFileReader reader;
  Common::CFileWriter writer;
  int length = 0;

  bool Open(const wchar_t* source, const wchar_t* destination) {
    if (!source || !destination) return false;
    length = reader.Open(GetShortPath(source).c_str());
    return length > 0 && writer.Open(destination) == 0;
  }
};

// One pass of the stream over what it holds of the chunk: output written as it comes. False
// when the stream failed, a write fell short or the bound was passed.
bool Drain(z_stream& stream, Common::CFileWriter& writer, DWORD maxOutput, DWORD& written, int& status) {
  unsigned char out[kChunk];
  do {
    stream.next_out = out;
    stream.avail_out = kChunk;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) return false;
    const int produced = kChunk - static_cast<int>(stream.avail_out);
    written += static_cast<DWORD>(produced);
    if (maxOutput && written > maxOutput) return false;
    if (produced > 0 && writer.Write(out, produced, -1) != produced) return false;
  } while (stream.avail_out == 0 && status != Z_STREAM_END);
  return true;
}

}  // namespace

CFileCodec::CFileCodec(ProgressCallback progress, DWORD maxOutputBytes)
    : progress_(std::move(progress)), maxOutputBytes_(maxOutputBytes) {}

void CFileCodec::Report(DWORD total, DWORD done) const {
  if (progress_) progress_(total, done);
}

int CFileCodec::InflateFile(const wchar_t* source, const wchar_t* destination) {
  z_stream stream{};
  const int init = inflateInit2(&stream, 15);
  if (init != Z_OK) return init;
  OpenFiles files;
  if (!files.Open(source, destination)) {
    inflateEnd(&stream);
    return -1;
  }
  unsigned char in[kChunk];
  DWORD read = 0, written = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    const int got = files.reader.Read(in, kChunk, -1);
    if (got <= 0) break;
    read += static_cast<DWORD>(got);
    stream.next_in = in;
    stream.avail_in = static_cast<uInt>(got);
    bool going = true;
    while (going && stream.avail_in > 0 && status != Z_STREAM_END)
      going = Drain(stream, files.writer, maxOutputBytes_, written, status);
    if (!going) break;
    Report(static_cast<DWORD>(files.length), read);
  }
  files.reader.Close();
  files.writer.Close();
  inflateEnd(&stream);
  return status == Z_STREAM_END ? 0 : -3;
}

int CFileCodec::DeflateFile(const wchar_t* source, const wchar_t* destination, int level) {
  z_stream stream{};
  const int init = deflateInit(&stream, level);
  if (init != Z_OK) return init;
  OpenFiles files;
  if (!files.Open(source, destination)) {
    deflateEnd(&stream);
    return -1;
  }
  unsigned char in[kChunk], out[kChunk];
  DWORD read = 0;
  int status = Z_OK;
  for (int flush = Z_NO_FLUSH; flush != Z_FINISH && status != Z_STREAM_ERROR;) {
    const int got = files.reader.Read(in, kChunk, -1);
    read += static_cast<DWORD>(got > 0 ? got : 0);
    flush = read >= static_cast<DWORD>(files.length) || got <= 0 ? Z_FINISH : Z_NO_FLUSH;
    stream.next_in = in;
    stream.avail_in = static_cast<uInt>(got > 0 ? got : 0);
    do {
      stream.next_out = out;
      stream.avail_out = kChunk;
      status = deflate(&stream, flush);
      const int produced = kChunk - static_cast<int>(stream.avail_out);
      if (produced > 0 && files.writer.Write(out, produced, -1) != produced) status = Z_STREAM_ERROR;
    } while (stream.avail_out == 0 && status != Z_STREAM_ERROR && status != Z_STREAM_END);
    Report(static_cast<DWORD>(files.length), read);
  }
  files.reader.Close();
  files.writer.Close();
  deflateEnd(&stream);
  return status == Z_STREAM_END ? 0 : -1;
}

bool CFileCodec::GzipFile(const wchar_t* source, const wchar_t* destination) {
  Common::CFileReader reader;
  const int length = source ? reader.Open(GetShortPath(source).c_str()) : 0;
  if (length <= 0 || !destination) return false;
  gzFile out = gzopen(Platform::WideToUtf8(destination).c_str(), "wb");
  if (!out) return false;
  char chunk[kGzipWriteChunk];
  DWORD read = 0;
  for (int got; (got = reader.Read(chunk, kGzipWriteChunk, -1)) > 0;) {
    read += static_cast<DWORD>(got);
    gzwrite(out, chunk, static_cast<unsigned>(got));
    Report(static_cast<DWORD>(length), read);
  }
  Report(static_cast<DWORD>(length), read);
  gzclose(out);
  return true;
}

bool CFileCodec::GunzipFile(const wchar_t* source, const wchar_t* destination) {
  Common::CFileWriter writer;
  if (!source || !destination || writer.Open(destination) != 0) return false;
  const DWORD length = GetFileLength(GetShortPath(source).c_str());
  gzFile in = gzopen(Platform::WideToUtf8(source).c_str(), "rb");
  if (!in) return false;
  std::vector<char> chunk(kGzipReadChunk);
  DWORD written = 0;
  for (int got; (got = gzread(in, chunk.data(), kGzipReadChunk)) > 0;) {
    if (writer.Write(chunk.data(), got, -1) != got) break;
    written += static_cast<DWORD>(got);
    Report(length, written);
  }
  Report(length, written);
  gzclose(in);
  return true;
}

}  // namespace Updrift

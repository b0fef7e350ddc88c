// File-to-file zlib: the updater inflates downloaded zlib streams into the files they stand for.
// Deflate and the gzip pair are the same codec's other directions. Progress goes to the callback
// on the calling thread as (source length, source bytes read), once per chunk.
#pragma once

#include <functional>

#include "Platform/kernel/WinTypes.h"

namespace Updrift {

class CFileCodec {
 public:
  typedef std::function<void(DWORD total, DWORD done)> ProgressCallback;

  // `maxOutputBytes` bounds what inflating may write (0: no bound): a small stream may stand for
  // any size, and a file past the bound is no update of ours.
  explicit CFileCodec(ProgressCallback progress = ProgressCallback(), DWORD maxOutputBytes = 0);

  // 0 when the source is a complete zlib stream (RFC 1950) and the destination holds its bytes;
  // -1 when the source is empty or missing (no destination is made) or the destination cannot be
  // made; -3 for any failure once both are open (data error, dictionary needed, short write, the
  // bound reached, the stream not ended with the source); the zlib code when the stream cannot
  // be set up. What was written stays.
  int InflateFile(const wchar_t* source, const wchar_t* destination);
  // 0, -1 for source or destination trouble, a zlib code otherwise.
  int DeflateFile(const wchar_t* source, const wchar_t* destination, int level);
  // gzip files (RFC 1952): true when the source was opened and the destination made.
  bool GzipFile(const wchar_t* source, const wchar_t* destination);
  bool GunzipFile(const wchar_t* source, const wchar_t* destination);

 private:
  void Report(DWORD total, DWORD done) const;

  ProgressCallback progress_;
  DWORD maxOutputBytes_;
};

}  // namespace Updrift

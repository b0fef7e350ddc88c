// The video codec component: codec type 1002 is H.264. The encoder takes 24-bit pictures, rows
// bottom-up as in a device-independent bitmap, and gives one coded frame per picture at once; the
// decoder turns a coded frame back into a picture: u32 width, u32 height, then the 24-bit pixels in
// the same row order.
#pragma once

#include <memory>

class CEncoder {
 public:
  static constexpr int kCodecH264 = 1002;

  CEncoder();
  ~CEncoder();
  CEncoder(const CEncoder&) = delete;
  CEncoder& operator=(const CEncoder&) = delete;

  // Nonzero when opened; an open encoder is closed first, so a new size or codec reopens it.
  int Open(int codecType, int width, int height, int rate);
  int IsOpen();
  // The coded length (also in outLen), 0 when nothing came out or it did not fit into the outLen
  // bytes of out. keyFrame is set for a key frame.
  int Encode(unsigned char* frame, int len, unsigned char* out, int& outLen, int& keyFrame);
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

class CDecoder {
 public:
  CDecoder();
  ~CDecoder();
  CDecoder(const CDecoder&) = delete;
  CDecoder& operator=(const CDecoder&) = delete;

  // Nonzero when opened; the size is a hint, the stream's own size is what the pictures get.
  int Open(int codecType, int width, int height);
  int IsOpen();
  // The picture's length (also in outLen), 0 (outLen 0, nothing written) when the frame gave no
  // picture or the picture does not fit into the outLen bytes of out.
  int Decode(unsigned char* data, int len, unsigned char* out, int& outLen);
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

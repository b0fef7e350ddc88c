// The client's one object for a member's video: for the logged-in member the camera and the
// encoder (camera frames into encoded frames), for every member the decoder (received fragments
// back into pictures). Everything is reported through the callback. Encode and Decode share the
// work buffer: one object must not run them at the same moment. The receiving side (fragments,
// decoding, opening and closing the decoder) may be called from several threads: the links of a
// call deliver on the network engine's threads while the window opens and closes the decoder.
#pragma once

#include <mutex>
#include <vector>

#include "Platform/media/VideoCodec.h"
#include "Platform/media/Webcam.h"
#include "Tessel/meeting/PacketAssembler.h"

class CVideoImpl {
 public:
  class ICallback {
   public:
    virtual ~ICallback() = default;
    // Every raw camera frame, on the camera's thread.
    virtual void OnCaptureFrame(const unsigned char* frame, int len) = 0;
    // Each camera EnumDevices finds.
    virtual void OnVideoDevice(const wchar_t* name) = 0;
    // Every encoded frame; keyFrame points at the encoder's key-frame flag.
    virtual void OnEncodedFrame(const unsigned char* /*data*/, int /*len*/, int* /*keyFrame*/) {}
    // Every decoded picture: u32 width, u32 height, then the 24-bit pixels (len counts it all).
    virtual void OnDecodedFrame(const unsigned char* /*picture*/, int /*len*/) {}
  };

  static constexpr int kDefaultCodecType = CEncoder::kCodecH264;
  // The largest fragment payload OnDataReceived takes.
  static constexpr unsigned kMaxFragmentPayload = 1400;

  explicit CVideoImpl(ICallback* sink);
  virtual ~CVideoImpl();
  CVideoImpl(const CVideoImpl&) = delete;
  CVideoImpl& operator=(const CVideoImpl&) = delete;

  // The logged-in user's camera and encoder, and any member's decoder, at the size code's preset;
  // a new size code closes everything first.
  void Open(int userId, int sizeCode);
  // The camera's open result (0 success); an empty name takes the configured camera.
  int OpenEncoder(const wchar_t* deviceName, int sizeCode);
  void OpenDecoder(int codecType, int sizeCode);
  void Close();
  void CloseEncoder();
  void CloseDecoder();

  void Encode(const unsigned char* frame, int len);
  void Decode(const char* data, int len);
  // One 40-byte-header video fragment; its complete frames are decoded in order.
  void OnDataReceived(const char* packet, int len);
  int EnumDevices();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  int Rate() const { return rate_; }
  int Member() const { return member_; }
  size_t WorkBufferSize() const { return buffer_.size(); }

 private:
  struct Preset {
    int width, height, rate;
  };
  static Preset PresetOf(int sizeCode);
  void TakePreset(int sizeCode);
  // With receiveLock_ held.
  void OpenDecoderHeld(int codecType, int sizeCode);
  void DecodeHeld(const char* data, int len);
  int GrowBuffer();
  static void OnCameraFrame(void* context, unsigned char* frame, int len);
  static void OnDevice(void* context, const wchar_t* name);

  int rate_ = 0;
  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 24;
  // Over the reassembler, the decoder and the work buffer while decoding.
  std::mutex receiveLock_;
  MEET::PacketAssembler assembler_;
  CCameraCapture camera_;
  CEncoder encoder_;
  CDecoder decoder_;
  int member_ = 0;
  std::vector<unsigned char> buffer_;
  int sizeCode_ = 0;
  ICallback* sink_;
};

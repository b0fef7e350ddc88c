#include "Tessel/meeting/VideoImpl.h"

#include "Common/ConfigMgr.h"
#include "Common/LogHelper.h"
#include "Tessel/meeting/MediaPackets.h"
#include "Tessel/meeting/MeetCore.h"

namespace {

const int kWorkBufferSpare = 4096;

std::wstring ConfiguredCamera() { return GetAppConfig()->GetString(L"media", L"camera", L""); }
int ConfiguredCodec() { return GetAppConfig()->GetInt(L"media", L"codectype", CVideoImpl::kDefaultCodecType); }

}  // namespace

CVideoImpl::CVideoImpl(ICallback* sink) : assembler_(0), camera_(this, &CVideoImpl::OnCameraFrame), sink_(sink) {}

// The members then go in reverse order: decoder, encoder, camera, reassembler.
CVideoImpl::~CVideoImpl() { Close(); }

CVideoImpl::Preset CVideoImpl::PresetOf(int sizeCode) {
  switch (sizeCode) {
    case 128: return {128, 96, 20};
    case 160: return {160, 120, 24};
    case 176: return {176, 144, 24};
    case 320: return {320, 240, 20};
    case 352: return {352, 288, 20};
    case 960: return {960, 540, 20};
    case 1200: return {1600, 1200, 15};
    case 1920: return {2592, 1944, 10};
    default: return {640, 480, 20};
  }
}

void CVideoImpl::TakePreset(int sizeCode) {
  const Preset preset = PresetOf(sizeCode);
  width_ = preset.width;
  height_ = preset.height;
  rate_ = preset.rate;
  bitsPerPixel_ = 24;
}

void CVideoImpl::Open(int userId, int sizeCode) {
  member_ = userId;
  if (sizeCode != sizeCode_) Close();
  const std::wstring device = ConfiguredCamera();
  const int codecType = ConfiguredCodec();
  if (userId == MEET::SelfUserId()) OpenEncoder(device.c_str(), sizeCode);
  {
    std::lock_guard<std::mutex> hold(receiveLock_);
    if (!decoder_.IsOpen()) OpenDecoderHeld(codecType, sizeCode);
  }
  sizeCode_ = sizeCode;
}

int CVideoImpl::OpenEncoder(const wchar_t* deviceName, int sizeCode) {
  if (camera_.IsOpen()) return 0;
  const std::wstring device = deviceName && *deviceName ? std::wstring(deviceName) : ConfiguredCamera();
  TakePreset(sizeCode);
  const int opened = camera_.Open(device.c_str(), width_, height_, rate_);
  if (opened != 0) return opened;
  if (encoder_.Open(ConfiguredCodec(), width_, height_, rate_)) {
    CLogHelper::Log(8, L"CVideoImpl::OpenEncoder()", L"Camera Init Success: w:%d h:%d rate:%d", width_, height_, rate_);
  }
  return opened;
}

void CVideoImpl::OpenDecoder(int codecType, int sizeCode) {
  std::lock_guard<std::mutex> hold(receiveLock_);
  OpenDecoderHeld(codecType, sizeCode);
}

void CVideoImpl::OpenDecoderHeld(int codecType, int sizeCode) {
  TakePreset(sizeCode);
  if (decoder_.Open(codecType, width_, height_)) assembler_.Clear();
}

void CVideoImpl::Close() {
  CloseEncoder();
  CloseDecoder();
}

void CVideoImpl::CloseEncoder() {
  if (camera_.IsOpen()) camera_.Close();
  if (encoder_.IsOpen()) encoder_.Close();
}

void CVideoImpl::CloseDecoder() {
  std::lock_guard<std::mutex> hold(receiveLock_);
  if (decoder_.IsOpen()) decoder_.Close();
  assembler_.Clear();
}

int CVideoImpl::GrowBuffer() {
  const size_t wanted = static_cast<size_t>(width_) * height_ * bitsPerPixel_ / 8 + kWorkBufferSpare;
  if (buffer_.size() < wanted) buffer_.resize(wanted);
  return static_cast<int>(buffer_.size());
}

void CVideoImpl::Encode(const unsigned char* frame, int len) {
  if (!encoder_.IsOpen()) return;
  try {
    int length = GrowBuffer();
    int keyFrame = 0;
    const int result = encoder_.Encode(const_cast<unsigned char*>(frame), len, buffer_.data(), length, keyFrame);
    if (result > 0 && sink_) sink_->OnEncodedFrame(buffer_.data(), length, &keyFrame);
  } catch (...) {
    // The frame is dropped; the next one is coded as usual.
  }
}

void CVideoImpl::Decode(const char* data, int len) {
  std::lock_guard<std::mutex> hold(receiveLock_);
  DecodeHeld(data, len);
}

void CVideoImpl::DecodeHeld(const char* data, int len) {
  if (!decoder_.IsOpen()) return;
  try {
    int length = GrowBuffer();
    const int result =
        decoder_.Decode(reinterpret_cast<unsigned char*>(const_cast<char*>(data)), len, buffer_.data(), length);
    if (result > 0 && sink_) sink_->OnDecodedFrame(buffer_.data(), result);
  } catch (...) {
    // The frame is dropped.
  }
}

void CVideoImpl::OnDataReceived(const char* packet, int len) {
  // Compared unsigned, so a packet shorter than its header is too long as well.
  if (static_cast<unsigned>(len) - MEET::kVideoHeaderSize > kMaxFragmentPayload) return;
  MEET::VideoHeader header;
  if (!packet || !MEET::ReadVideoHeader(reinterpret_cast<const unsigned char*>(packet), len, header)) return;
  if (header.type != MEET::kMediaVideo) return;
  DebugPrintf(L"CVideoImpl::OnDataReceived:key:%d frame:%d len:%d--\r\n", header.keyFrames, header.sinceKey, len);
  MEET::PacketAssembler::FrameList frames;
  std::lock_guard<std::mutex> hold(receiveLock_);
  assembler_.AddFragment(frames, static_cast<int>(header.keyFrames), static_cast<int>(header.sinceKey),
                         static_cast<int>(header.payloadLength), static_cast<int>(header.offset),
                         packet + MEET::kVideoHeaderSize, len - MEET::kVideoHeaderSize);
  for (const MEET::PacketAssembler::Frame& frame : frames) DecodeHeld(frame.first.get(), frame.second);
}

int CVideoImpl::EnumDevices() { return EnumVideoDevice(this, &CVideoImpl::OnDevice); }

void CVideoImpl::OnCameraFrame(void* context, unsigned char* frame, int len) {
  auto* self = static_cast<CVideoImpl*>(context);
  if (self->sink_) self->sink_->OnCaptureFrame(frame, len);
}

void CVideoImpl::OnDevice(void* context, const wchar_t* name) {
  auto* self = static_cast<CVideoImpl*>(context);
  if (self->sink_) self->sink_->OnVideoDevice(name);
}

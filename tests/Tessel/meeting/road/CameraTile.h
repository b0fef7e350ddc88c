// The own member's tile: its camera's pictures encoded and handed to the meeting client.
#pragma once

#include "Tessel/meeting/MeetClient.h"
#include "Tessel/meeting/VideoImpl.h"

class CameraTile : public CVideoImpl::ICallback {
 public:
  CameraTile(MEET::CMeetClient& client, int self) : client_(client), video_(this) { video_.Open(self, 320); }
  ~CameraTile() override { video_.Close(); }

  void OnCaptureFrame(const unsigned char* frame, int len) override { video_.Encode(frame, len); }
  void OnVideoDevice(const wchar_t*) override {}
  void OnEncodedFrame(const unsigned char* data, int len, int* keyFrame) override {
    client_.OnVideoFrame(data, len, keyFrame ? *keyFrame : 0);
  }

 private:
  MEET::CMeetClient& client_;
  CVideoImpl video_;
};

// Meeting records of the shared areas: screen data, page descriptions, the video layout, the shown
// camera and screen casting (7214-7234 without the class records). Unnamed fields are the
// meeting server's; they carry neutral names (value1...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/meet/MeetData.h"
#include "Tessel/net/codec/SmartFields.h"

namespace MEET {

template <class Base>
class BinaryDataT : public SmartData::Record<BinaryDataT<Base>, Base> {
 public:
  static constexpr int kType = 7214;
  static constexpr const wchar_t* kName = L"BinaryData";
  std::vector<uint8_t> data;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.data); }
};

// One changed screen region; nested in ShareScreen, also a message of its own.
template <class Base>
class ScreenChangeT : public SmartData::Record<ScreenChangeT<Base>, Base> {
 public:
  static constexpr int kType = 7215;
  static constexpr const wchar_t* kName = L"ScreenChange";
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
  int32_t value4 = 0;
  std::vector<uint8_t> data;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.value3);
    v(s.value4);
    v(s.data);
  }
};

template <class Base>
class ShareScreenT : public SmartData::Record<ShareScreenT<Base>, Base> {
 public:
  static constexpr int kType = 7216;
  static constexpr const wchar_t* kName = L"ShareScreen";
  int32_t value1 = 0;
  int32_t value2 = 0;
  std::vector<ScreenChangeT<SmartData::IData>> changes;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.changes);
  }
};

// Kinds whose whole body is two numbers of the meeting server's own.
template <class Derived, class Base>
class TwoValues : public SmartData::Record<Derived, Base> {
 public:
  int32_t value1 = 0;
  int32_t value2 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
  }
};

template <class Base>
class StreamStatusChangedT : public TwoValues<StreamStatusChangedT<Base>, Base> {
 public:
  static constexpr int kType = 7218;
  static constexpr const wchar_t* kName = L"StreamStatusChanged";
};

template <class Base>
class PrtScreenT : public SmartData::Record<PrtScreenT<Base>, Base> {
 public:
  static constexpr int kType = 7219;
  static constexpr const wchar_t* kName = L"PrtScreen";
  int32_t value1 = 0;
  int32_t value2 = 0;
  std::wstring text;
  int32_t value3 = 0;
  int32_t value4 = 0;
  int32_t value5 = 0;
  int32_t value6 = 0;
  int32_t value7 = 0;
  int32_t value8 = 0;
  int32_t value9 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.text);
    v(s.value3);
    v(s.value4);
    v(s.value5);
    v(s.value6);
    v(s.value7);
    v(s.value8);
    v(s.value9);
  }
};

// Kinds whose whole body is one number; what it means is the kind's.
template <class Derived, class Base>
class OneValue : public SmartData::Record<Derived, Base> {
 public:
  int32_t value = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.value); }
};

template <class Base>
class PrtScreenStopT : public OneValue<PrtScreenStopT<Base>, Base> {
 public:
  static constexpr int kType = 7220;
  static constexpr const wchar_t* kName = L"PrtScreenStop";
};

template <class Base>
class StatusChangedT : public SmartData::Record<StatusChangedT<Base>, Base> {
 public:
  static constexpr int kType = 7221;
  static constexpr const wchar_t* kName = L"StatusChanged";
  int32_t value1 = 0;
  int16_t value2 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
  }
};

// A compressed block of a page description that the share containers exchange; sent to the
// member named in the header's extra.
template <class Base>
class BinaryData2T : public SmartData::Record<BinaryData2T<Base>, Base> {
 public:
  static constexpr int kType = 7227;
  static constexpr const wchar_t* kName = L"BinaryData2";
  int32_t value = 0;  // 1 when this client sends it
  std::vector<uint8_t> data;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value);
    v(s.data);
  }
};

// Applied by the receiver only when the header's sender is the chairman.
template <class Base>
class LayoutT : public SmartData::Record<LayoutT<Base>, Base> {
 public:
  static constexpr int kType = 7228;
  static constexpr const wchar_t* kName = L"Layout";
  int32_t layout = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.layout); }
};

template <class Base>
class ShareModeT : public SmartData::Record<ShareModeT<Base>, Base> {
 public:
  static constexpr int kType = 7229;
  static constexpr const wchar_t* kName = L"ShareMode";
  int32_t mode = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.mode); }
};

// The value of the camera-share page; sent to the member named in the header's extra.
template <class Base>
class CameraChangedT : public OneValue<CameraChangedT<Base>, Base> {
 public:
  static constexpr int kType = 7230;
  static constexpr const wchar_t* kName = L"CameraChanged";
};

template <class Base>
class CastScreenT : public SmartData::Record<CastScreenT<Base>, Base> {
 public:
  static constexpr int kType = 7233;
  static constexpr const wchar_t* kName = L"CastScreen";
  int32_t user_id = 0;  // the caster
  int32_t cast_session = 0;
  std::wstring cast_address;  // the cast server, "a.b.c.d:port"
  int32_t width = 0;          // of the cast area
  int32_t height = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user_id);
    v(s.cast_session);
    v(s.cast_address);
    v(s.width);
    v(s.height);
  }
};

template <class Base>
class StopCastScreenT : public SmartData::Record<StopCastScreenT<Base>, Base> {
 public:
  static constexpr int kType = 7234;
  static constexpr const wchar_t* kName = L"StopCastScreen";
  int32_t value1 = 0;
  int32_t cast_session = 0;  // the session that ends
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.cast_session);
  }
};

}  // namespace MEET

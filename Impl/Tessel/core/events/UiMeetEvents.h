// User-interface events of the meeting window and its pages (8701-8722).
#pragma once

#include <cstdint>
#include <string>

#include "Tessel/core/events/UiData.h"
#include "Tessel/meeting/MeetNetError.h"
#include "Tessel/net/codec/SmartFields.h"

namespace UI {

// MeetChanging and MeetChanged share their layout: which meeting properties differ between the
// old and the new settings.
template <class Derived, class Base>
class MeetChangeEvent : public SmartData::Record<Derived, Base> {
 public:
  bool chairman = false;
  bool mode = false;
  bool mic_count = false;
  bool member_count = false;
  bool mic_position = false;  // the user's own microphone position
  bool speaker_count = false;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.chairman);
    v(s.mode);
    v(s.mic_count);
    v(s.member_count);
    v(s.mic_position);
    v(s.speaker_count);
  }
};

template <class Base>
class MeetChangingT : public MeetChangeEvent<MeetChangingT<Base>, Base> {
 public:
  static constexpr int kType = 8701;
  static constexpr const wchar_t* kName = L"MeetChanging";
};

template <class Base>
class MeetChangedT : public MeetChangeEvent<MeetChangedT<Base>, Base> {
 public:
  static constexpr int kType = 8702;
  static constexpr const wchar_t* kName = L"MeetChanged";
};

template <class Base>
class ImageFileT : public SmartData::Record<ImageFileT<Base>, Base> {
 public:
  static constexpr int kType = 8704;
  static constexpr const wchar_t* kName = L"ImageFile";
  std::wstring path;
  std::wstring name;  // the file name part of the path
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.path);
    v(s.name);
  }
};

template <class Base>
class DesktopShareT : public SmartData::Record<DesktopShareT<Base>, Base> {
 public:
  static constexpr int kType = 8705;
  static constexpr const wchar_t* kName = L"DesktopShare";
};

template <class Base>
class AppShareT : public SmartData::Record<AppShareT<Base>, Base> {
 public:
  static constexpr int kType = 8706;
  static constexpr const wchar_t* kName = L"AppShare";
};

template <class Base>
class StopShareT : public SmartData::Record<StopShareT<Base>, Base> {
 public:
  static constexpr int kType = 8707;
  static constexpr const wchar_t* kName = L"StopShare";
};

template <class Base>
class AutosizeT : public SmartData::Record<AutosizeT<Base>, Base> {
 public:
  static constexpr int kType = 8708;
  static constexpr const wchar_t* kName = L"Autosize";
  uint8_t value = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.value); }
};

template <class Base>
class MicHolderChangedT : public SmartData::Record<MicHolderChangedT<Base>, Base> {
 public:
  static constexpr int kType = 8709;
  static constexpr const wchar_t* kName = L"MicHolderChanged";
  int32_t user_id = 0;
  bool flag = false;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.user_id);
    v(s.flag);
  }
};

template <class Base>
class PenDetectedT : public SmartData::Record<PenDetectedT<Base>, Base> {
 public:
  static constexpr int kType = 8710;
  static constexpr const wchar_t* kName = L"PenDetected";
  bool detected = false;
  uint32_t status = 0;  // the pen library's code
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.detected);
    v(s.status);
  }
};

template <class Base>
class ProfileChangedT : public SmartData::Record<ProfileChangedT<Base>, Base> {
 public:
  static constexpr int kType = 8711;
  static constexpr const wchar_t* kName = L"ProfileChanged";
  std::wstring key;
  std::wstring value;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.key);
    v(s.value);
  }
};

template <class Base>
class LayoutChangedT : public SmartData::Record<LayoutChangedT<Base>, Base> {
 public:
  static constexpr int kType = 8712;
  static constexpr const wchar_t* kName = L"LayoutChanged";
  int32_t position = 0;
  int32_t layout = 0;  // 1 all speakers, 2 one speaker
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.position);
    v(s.layout);
  }
};

template <class Base>
class SharePageT : public SmartData::Record<SharePageT<Base>, Base> {
 public:
  static constexpr int kType = 8713;
  static constexpr const wchar_t* kName = L"SharePage";
  int32_t value1 = 0;  // the three values of the caller
  int32_t value2 = 0;
  int32_t value3 = 0;
  std::wstring path;
  std::wstring url;
  int32_t code = 0;  // 0 or a share-file code
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.value3);
    v(s.path);
    v(s.url);
    v(s.code);
  }
};

template <class Base>
class ClosePageT : public SmartData::Record<ClosePageT<Base>, Base> {
 public:
  static constexpr int kType = 8714;
  static constexpr const wchar_t* kName = L"ClosePage";
  int32_t page = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.page); }
};

template <class Base>
class MeetInfoT : public SmartData::Record<MeetInfoT<Base>, Base> {
 public:
  static constexpr int kType = 8715;
  static constexpr const wchar_t* kName = L"MeetInfo";
  int32_t meet_id = 0;
  int32_t kind = 0;
  int32_t number = 0;
  int32_t role = 0;  // 0 guest, 1 member, 2 assistant, 3 master
  int32_t number4 = 0;
  std::wstring name;
  std::wstring text2;
  std::wstring class_url;
  int32_t svrid = 0;
  std::wstring mcu_addr;
  std::wstring audio_addr;
  std::wstring video_addr;
  std::wstring cast_addr;
  std::wstring file_server;
  std::wstring auth_url;
  std::wstring master;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.meet_id);
    v(s.kind);
    v(s.number);
    v(s.role);
    v(s.number4);
    v(s.name);
    v(s.text2);
    v(s.class_url);
    v(s.svrid);
    v(s.mcu_addr);
    v(s.audio_addr);
    v(s.video_addr);
    v(s.cast_addr);
    v(s.file_server);
    v(s.auth_url);
    v(s.master);
  }
};

template <class Base>
class ClassInfoT : public SmartData::Record<ClassInfoT<Base>, Base> {
 public:
  static constexpr int kType = 8716;
  static constexpr const wchar_t* kName = L"ClassInfo";
  int32_t meet_id = 0;
  std::wstring class_title;
  std::wstring class_descp;
  std::wstring lesson_cover;
  std::wstring start_time;
  int32_t duration = 0;
  std::wstring bigcoursetypename;
  std::wstring smallcoursetypename;
  std::wstring teacher_name;
  std::wstring teacher_picture;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.meet_id);
    v(s.class_title);
    v(s.class_descp);
    v(s.lesson_cover);
    v(s.start_time);
    v(s.duration);
    v(s.bigcoursetypename);
    v(s.smallcoursetypename);
    v(s.teacher_name);
    v(s.teacher_picture);
  }
};

template <class Base>
class MeetClosedT : public SmartData::Record<MeetClosedT<Base>, Base> {
 public:
  static constexpr int kType = 8717;
  static constexpr const wchar_t* kName = L"MeetClosed";
  int32_t meet_id = 0;
  int32_t kind = 0;     // 17: a private meeting of two users
  int32_t peer_id = 0;  // filled by meetings of kind 17 only
  int32_t duration = 0;  // whole seconds since the meeting was joined
  bool store_context = false;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.meet_id);
    v(s.kind);
    v(s.peer_id);
    v(s.duration);
    v(s.store_context);
  }
};

template <class Base>
class SaveContextT : public SmartData::Record<SaveContextT<Base>, Base> {
 public:
  static constexpr int kType = 8721;
  static constexpr const wchar_t* kName = L"SaveContext";
  std::wstring path;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.path); }
};

template <class Base>
class ReloadContextT : public SmartData::Record<ReloadContextT<Base>, Base> {
 public:
  static constexpr int kType = 8722;
  static constexpr const wchar_t* kName = L"ReloadContext";
  std::wstring path;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.path); }
};

}  // namespace UI

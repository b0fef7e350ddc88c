// Meeting records of the servers: the list of media servers the client connects to (7243, 7244),
// and the records that the meeting servers exchange among themselves (echo, 7301-7305,
// 7401-7406, 7501-7504), which the client only decodes. Their unnamed fields carry neutral
// names (value1...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tessel/net/meet/MeetData.h"
#include "Tessel/net/meet/MeetMessagesShare.h"
#include "Tessel/net/codec/SmartFields.h"

namespace MEET {

template <class Base>
class EchoT : public SmartData::Record<EchoT<Base>, Base> {
 public:
  static constexpr int kType = 7231;
  static constexpr const wchar_t* kName = L"Echo";
  int64_t value1 = 0;
  int32_t value2 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
  }
};

// One media endpoint of the meeting; nested in MediaServerList, also a message of its own.
template <class Base>
class MediaServerObjectT : public SmartData::Record<MediaServerObjectT<Base>, Base> {
 public:
  static constexpr int kType = 7243;
  static constexpr const wchar_t* kName = L"MediaServerObject";
  int32_t server = 0;
  std::wstring kind;     // "CAUD", "TAUD", "CVID", "TVID", "CDAT" or "TDAT"
  uint16_t flag = 0;     // kept with the endpoint
  std::wstring address;  // "a.b.c.d:port"
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.server);
    v(s.kind);
    v(s.flag);
    v(s.address);
  }
};

template <class Base>
class MediaServerListT : public SmartData::Record<MediaServerListT<Base>, Base> {
 public:
  static constexpr int kType = 7244;
  static constexpr const wchar_t* kName = L"MediaServerList";
  std::vector<MediaServerObjectT<SmartData::IData>> servers;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.servers); }
};

// Nested in ServerAck, also a message of its own.
template <class Base>
class ServerInfT : public SmartData::Record<ServerInfT<Base>, Base> {
 public:
  static constexpr int kType = 7301;
  static constexpr const wchar_t* kName = L"ServerInf";
  int32_t value1 = 0;
  int16_t value2 = 0;
  std::wstring text;
  int32_t value3 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.text);
    v(s.value3);
  }
};

template <class Base>
class ServerInT : public SmartData::Record<ServerInT<Base>, Base> {
 public:
  static constexpr int kType = 7302;
  static constexpr const wchar_t* kName = L"ServerIn";
  int32_t value1 = 0;
  std::wstring text;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.text);
  }
};

template <class Base>
class ServerAckT : public SmartData::Record<ServerAckT<Base>, Base> {
 public:
  static constexpr int kType = 7303;
  static constexpr const wchar_t* kName = L"ServerAck";
  std::vector<ServerInfT<SmartData::IData>> servers;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.servers); }
};

template <class Base>
class ServerOutT : public OneValue<ServerOutT<Base>, Base> {
 public:
  static constexpr int kType = 7304;
  static constexpr const wchar_t* kName = L"ServerOut";
};

// The name is spelt as the servers spell it.
template <class Base>
class ServerHearbeatT : public SmartData::Record<ServerHearbeatT<Base>, Base> {
 public:
  static constexpr int kType = 7305;
  static constexpr const wchar_t* kName = L"ServerHearbeat";
};

// Nested in ServerJoin, also a message of its own.
template <class Base>
class ServerObjectT : public SmartData::Record<ServerObjectT<Base>, Base> {
 public:
  static constexpr int kType = 7401;
  static constexpr const wchar_t* kName = L"ServerObject";
  int32_t value1 = 0;
  std::wstring text1;
  std::wstring text2;
  int16_t value2 = 0;
  std::wstring text3;
  int16_t value3 = 0;
  std::wstring text4;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.text1);
    v(s.text2);
    v(s.value2);
    v(s.text3);
    v(s.value3);
    v(s.text4);
  }
};

// Nested in ServerList, also a message of its own.
template <class Base>
class ComServerObjectT : public SmartData::Record<ComServerObjectT<Base>, Base> {
 public:
  static constexpr int kType = 7402;
  static constexpr const wchar_t* kName = L"ComServerObject";
  int32_t value1 = 0;
  int16_t value2 = 0;
  std::wstring text;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.text);
  }
};

// The server's fields stand right after the header, with no count in front of them.
template <class Base>
class ServerJoinT : public SmartData::Record<ServerJoinT<Base>, Base> {
 public:
  static constexpr int kType = 7403;
  static constexpr const wchar_t* kName = L"ServerJoin";
  ServerObjectT<SmartData::IData> server;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.server); }
};

template <class Base>
class ServerListT : public SmartData::Record<ServerListT<Base>, Base> {
 public:
  static constexpr int kType = 7404;
  static constexpr const wchar_t* kName = L"ServerList";
  std::vector<ComServerObjectT<SmartData::IData>> servers;
  template <class S, class V>
  static void Fields(S& s, V& v) { v(s.servers); }
};

template <class Base>
class ServerLeaveT : public OneValue<ServerLeaveT<Base>, Base> {
 public:
  static constexpr int kType = 7405;
  static constexpr const wchar_t* kName = L"ServerLeave";
};

template <class Base>
class ServerReportT : public TwoValues<ServerReportT<Base>, Base> {
 public:
  static constexpr int kType = 7406;
  static constexpr const wchar_t* kName = L"ServerReport";
};

template <class Base>
class PKStartupT : public SmartData::Record<PKStartupT<Base>, Base> {
 public:
  static constexpr int kType = 7501;
  static constexpr const wchar_t* kName = L"PKStartup";
  int32_t value1 = 0;
  int64_t value2 = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
  }
};

template <class Base>
class PKShutdownT : public SmartData::Record<PKShutdownT<Base>, Base> {
 public:
  static constexpr int kType = 7502;
  static constexpr const wchar_t* kName = L"PKShutdown";
  int32_t value1 = 0;
  int64_t value2 = 0;
  std::wstring text;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.text);
  }
};

// Nested in PKMessage, also a message of its own.
template <class Base>
class PKObjectT : public SmartData::Record<PKObjectT<Base>, Base> {
 public:
  static constexpr int kType = 7503;
  static constexpr const wchar_t* kName = L"PKObject";
  int32_t value1 = 0;
  int32_t value2 = 0;
  int64_t value3 = 0;
  std::wstring text;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.value2);
    v(s.value3);
    v(s.text);
  }
};

template <class Base>
class PKMessageT : public SmartData::Record<PKMessageT<Base>, Base> {
 public:
  static constexpr int kType = 7504;
  static constexpr const wchar_t* kName = L"PKMessage";
  int32_t value1 = 0;
  std::vector<PKObjectT<SmartData::IData>> objects;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v(s.value1);
    v(s.objects);
  }
};

}  // namespace MEET

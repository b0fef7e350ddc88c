// SmartData records encoded and decoded against copying the same bytes: a large chat text (the
// text conversion to UTF-16), a large binary record, and a small typical chat message.
#include <cstring>
#include <string>
#include <vector>

#include "Tessel/net/msgr/MsgrHeader.h"
#include "Tessel/net/msgr/MsgrMessages.h"
#include "Tessel/net/msgr/MsgrNet.h"
#include "support/BenchHarness.h"

namespace {

using MSGR::MsgrData;
using Bytes = std::vector<uint8_t>;

MSGR::ChatMessageT<MsgrData> ChatOf(size_t characters) {
  MSGR::ChatMessageT<MsgrData> chat;
  FillMsgrHeader(MSGR::kMsgrAcked, 1, 2, &chat);
  chat.sender = 1;
  chat.body.reserve(characters);
  // Mostly Latin with some CJK, as chat bodies are.
  for (size_t i = 0; i < characters; ++i) chat.body += i % 16 == 15 ? L'\u4e2d' : static_cast<wchar_t>(L'a' + i % 26);
  return chat;
}

MSGR::BinaryDataT<MsgrData> BinaryOf(size_t bytes) {
  MSGR::BinaryDataT<MsgrData> record;
  FillMsgrHeader(MSGR::kMsgrAcked, 1, 2, &record);
  record.data.resize(bytes);
  for (size_t i = 0; i < bytes; ++i) record.data[i] = static_cast<uint8_t>(i * 31);
  return record;
}

Bytes Encoded(const MsgrData& record) {
  Bytes out(MsgrData::kHeaderSize + record.GetSize());
  MSGR::SaveData(record, out.data(), out.size());
  return out;
}

// Copying the encoded bytes once per iteration: what moving them costs at the least.
void CopyOf(benchmark::State& st, size_t size, bool items) {
  Bytes from(size, 7), to(size);
  for (auto _ : st) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  if (items) {
    st.SetItemsProcessed(st.iterations());
  } else {
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * size));
  }
}

template <class R>
void AddEncodeDecode(const std::string& name, const R& record) {
  const size_t size = Encoded(record).size();
  Bench::Add({name + "_encode",
              [record, size](benchmark::State& st) {
                Bytes out(size);
                for (auto _ : st) {
                  if (!MSGR::SaveData(record, out.data(), out.size())) st.SkipWithError("encode failed");
                  benchmark::DoNotOptimize(out.data());
                }
                st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * size));
              },
              [size](benchmark::State& st) { CopyOf(st, size, false); }, "MB/s", {Bench::Goal::AtLeast, 0.25}});
  // As a send does it: the record's size counted for the datagram's buffer, then the record saved
  // into it.
  Bench::Add({name + "_encode_as_sent",
              [record](benchmark::State& st) {
                size_t sent = 0;
                for (auto _ : st) {
                  const size_t size = MsgrData::kHeaderSize + static_cast<size_t>(record.GetSize());
                  MSGR::MsgrBuffer datagram(new char[size]);
                  if (!MSGR::SaveData(record, datagram.get(), size)) st.SkipWithError("encode failed");
                  benchmark::DoNotOptimize(datagram.get());
                  sent = size;
                }
                st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * sent));
              },
              [size](benchmark::State& st) { CopyOf(st, size, false); }, "MB/s", {Bench::Goal::AtLeast, 0.25}});
  const Bytes bytes = Encoded(record);
  Bench::Add({name + "_decode",
              [bytes](benchmark::State& st) {
                R back;
                for (auto _ : st) {
                  if (!MSGR::LoadData(back, bytes.data(), bytes.size())) st.SkipWithError("decode failed");
                  benchmark::DoNotOptimize(&back);
                }
                st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * bytes.size()));
              },
              [size](benchmark::State& st) { CopyOf(st, size, false); }, "MB/s", {Bench::Goal::AtLeast, 0.25}});
  // As a receive does it: each datagram becomes a record of its own.
  Bench::Add({name + "_decode_as_received",
              [bytes](benchmark::State& st) {
                for (auto _ : st) {
                  R back;
                  if (!MSGR::LoadData(back, bytes.data(), bytes.size())) st.SkipWithError("decode failed");
                  benchmark::DoNotOptimize(&back);
                }
                st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * bytes.size()));
              },
              [size](benchmark::State& st) { CopyOf(st, size, false); }, "MB/s", {Bench::Goal::AtLeast, 0.25}});
}

void RegisterMeasures() {
  AddEncodeDecode("smartdata_text_1MiB", ChatOf(512 * 1024));
  AddEncodeDecode("smartdata_binary_1MiB", BinaryOf(1024 * 1024));
  const auto small = ChatOf(120);
  const Bytes smallBytes = Encoded(small);
  Bench::Add({"smartdata_small_chat_roundtrip",
              [small, smallBytes](benchmark::State& st) {
                Bytes out(smallBytes.size());
                MSGR::ChatMessageT<MsgrData> back;
                for (auto _ : st) {
                  MSGR::SaveData(small, out.data(), out.size());
                  if (!MSGR::LoadData(back, out.data(), out.size())) st.SkipWithError("decode failed");
                  benchmark::DoNotOptimize(&back);
                }
                st.SetItemsProcessed(st.iterations());
              },
              [n = smallBytes.size()](benchmark::State& st) { CopyOf(st, n, true); }, "/s"});
  Bench::Note("smartdata: a large record's rates against one memcpy of its encoded bytes; the small chat "
              "message (" + std::to_string(smallBytes.size()) + " bytes) is encoded and decoded once per record");
}

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv, "SmartData", RegisterMeasures); }

// The video path of a meeting: camera pictures encoded and decoded at the client's usual sizes,
// and a frame reassembled from its 1400-byte fragments, each beside copying the same bytes (what
// moving the picture costs at the least).
#include <cstring>
#include <string>
#include <vector>

#include "Platform/media/CameraSources.h"
#include "Platform/media/VideoCodec.h"
#include "Tessel/meeting/PacketAssembler.h"
#include "support/BenchHarness.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Picture(uint32_t index, int w, int h) {
  Bytes frame(static_cast<size_t>(w) * h * 3);
  Platform::DrawGeneratedFrame(index, w, h, frame.data());
  return frame;
}

void CopyOf(benchmark::State& st, size_t size) {
  Bytes from(size, 7), to(size);
  for (auto _ : st) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations());
}

// Frames per second of the encoder on a moving picture (key frames included at their rate).
void Encode(benchmark::State& st, int w, int h) {
  CEncoder encoder;
  if (!encoder.Open(CEncoder::kCodecH264, w, h, 20)) return st.SkipWithError("encoder did not open");
  std::vector<Bytes> pictures;
  for (uint32_t i = 0; i < 20; ++i) pictures.push_back(Picture(i, w, h));
  Bytes out(pictures[0].size() + 4096);
  size_t next = 0;
  for (auto _ : st) {
    Bytes& picture = pictures[next++ % pictures.size()];
    int outLen = static_cast<int>(out.size()), key = 0;
    if (encoder.Encode(picture.data(), static_cast<int>(picture.size()), out.data(), outLen, key) <= 0) {
      return st.SkipWithError("nothing encoded");
    }
  }
  st.SetItemsProcessed(st.iterations());
}

void Decode(benchmark::State& st, int w, int h) {
  CEncoder encoder;
  CDecoder decoder;
  if (!encoder.Open(CEncoder::kCodecH264, w, h, 20) || !decoder.Open(CEncoder::kCodecH264, w, h)) {
    return st.SkipWithError("codec did not open");
  }
  // One key frame's group: the stream is decoded from its key frame again and again.
  std::vector<Bytes> frames;
  Bytes out(8 + static_cast<size_t>(w) * h * 3 + 4096);
  for (uint32_t i = 0; i < 20; ++i) {
    Bytes picture = Picture(i, w, h);
    int outLen = static_cast<int>(out.size()), key = 0;
    const int len = encoder.Encode(picture.data(), static_cast<int>(picture.size()), out.data(), outLen, key);
    frames.emplace_back(out.begin(), out.begin() + std::max(0, len));
  }
  size_t next = 0;
  for (auto _ : st) {
    Bytes& frame = frames[next++ % frames.size()];
    int outLen = static_cast<int>(out.size());
    if (decoder.Decode(frame.data(), static_cast<int>(frame.size()), out.data(), outLen) <= 0) {
      return st.SkipWithError("nothing decoded");
    }
  }
  st.SetItemsProcessed(st.iterations());
}

void Reassemble(benchmark::State& st, int frameLength) {
  MEET::PacketAssembler assembler;
  Bytes frame(frameLength, 3);
  int group = 0;
  for (auto _ : st) {
    MEET::PacketAssembler::FrameList out;
    ++group;
    for (int offset = 0; offset < frameLength; offset += 1400) {
      assembler.AddFragment(out, group, 0, frameLength, offset, reinterpret_cast<const char*>(frame.data()) + offset,
                            std::min(1400, frameLength - offset));
    }
    if (out.size() != 1) return st.SkipWithError("frame not complete");
  }
  st.SetItemsProcessed(st.iterations());
}

void RegisterMeasures() {
  const struct {
    const char* name;
    int w, h;
  } sizes[] = {{"320x240", 320, 240}, {"640x480", 640, 480}};
  for (const auto& s : sizes) {
    const int w = s.w, h = s.h;
    const size_t picture = static_cast<size_t>(w) * h * 3;
    Bench::Add({std::string("encode_") + (w == 320 ? "320" : "640"), [w, h](benchmark::State& st) { Encode(st, w, h); },
                [picture](benchmark::State& st) { CopyOf(st, picture); }, "/s"});
    Bench::Add({std::string("decode_") + (w == 320 ? "320" : "640"), [w, h](benchmark::State& st) { Decode(st, w, h); },
                [picture](benchmark::State& st) { CopyOf(st, picture); }, "/s"});
  }
  const int frameLength = 30000;
  Bench::Add({"reassemble_30k", [frameLength](benchmark::State& st) { Reassemble(st, frameLength); },
              [frameLength](benchmark::State& st) { CopyOf(st, frameLength); }, "/s"});
}

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv, "Video", RegisterMeasures); }

// Every fuzz target by name, for the replay test and the corpus generator (the fuzz build makes a
// program of each: fuzz/CMakeLists.txt).
#pragma once

#include "FuzzTarget.h"

#define TESSEL_FUZZ_TARGET_LIST(X) \
  X(CmdLine)                       \
  X(XmlFiles)                      \
  X(HtmlPages)                     \
  X(ChatXml)                       \
  X(Unpack)                        \
  X(MsgrRecords)                   \
  X(RelayFrames)                   \
  X(RootReplies)                   \
  X(MeetFrames)                    \
  X(StunRecords)                   \
  X(StunSession)                   \
  X(MsgrTraffic)                   \
  X(ChatRender)                    \
  X(InstitutionList)               \
  X(UdpStream)                     \
  X(VideoFragments)                \
  X(McuStream)                     \
  X(MediaPackets)                  \
  X(MediaFilters)                  \
  X(CastDatagrams)                 \
  X(ScreenImages)                  \
  X(NetwireBlocks)                 \
  X(UdpStreamHost)                 \
  X(WhiteboardPages)               \
  X(Pictures)                      \
  X(FileLinks)                     \
  X(AppList)                       \
  X(HttpAnswers)                   \
  X(OwnFiles)                      \
  X(FtpAnswers)

#define TESSEL_DECLARE_FUZZ_TARGET(name) \
  TESSEL_FUZZ_TARGET(name);              \
  TESSEL_FUZZ_SEEDS(name);
TESSEL_FUZZ_TARGET_LIST(TESSEL_DECLARE_FUZZ_TARGET)
#undef TESSEL_DECLARE_FUZZ_TARGET

namespace Fuzz {

struct Target {
  const char* name;
  int (*run)(const uint8_t* data, size_t size);
  std::vector<std::string> (*seeds)();
};

inline const std::vector<Target>& Targets() {
#define TESSEL_FUZZ_TARGET_ENTRY(name) Target{#name, &FuzzTarget_##name, &FuzzSeeds_##name},
  static const std::vector<Target> targets = {TESSEL_FUZZ_TARGET_LIST(TESSEL_FUZZ_TARGET_ENTRY)};
#undef TESSEL_FUZZ_TARGET_ENTRY
  return targets;
}

// The target of that name; null for none.
inline const Target* FindTarget(const std::string& name) {
  for (const Target& target : Targets()) {
    if (name == target.name) return &target;
  }
  return nullptr;
}

}  // namespace Fuzz

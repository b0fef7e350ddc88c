#include "Platform/media/WaveInSources.h"

#include <mutex>

#include "Platform/kernel/Folders.h"

namespace Platform {
namespace {

std::mutex g_lock;
std::vector<std::shared_ptr<WaveInSource>> g_installed;
bool g_byProgram = false;

bool MachineUsesAlsa() {
  const std::string choice = GetEnv("TESSEL_WAVEIN");
  return choice != "tone" && choice != "silence" && choice != "none";
}

std::vector<std::shared_ptr<WaveInSource>> MachineSources() {
  const std::string choice = GetEnv("TESSEL_WAVEIN");
  if (choice == "tone") return {MakeGeneratedWaveInSource(GeneratedSignal::Tone)};
  if (choice == "silence") return {MakeGeneratedWaveInSource(GeneratedSignal::Silence)};
  if (choice == "none") return {};
  // The machine's sound card, or no microphone at all: a made-up sound only when asked for.
  std::shared_ptr<WaveInSource> alsa = MakeAlsaWaveInSource();
  if (alsa) return {alsa};
  return {};
}

}  // namespace

std::vector<std::shared_ptr<WaveInSource>> WaveInSources() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_installed.empty()) g_installed = MachineSources();
  return g_installed;
}

std::shared_ptr<WaveInSource> WaveInSourceNamed(const std::string& name) {
  bool byProgram = false;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    byProgram = g_byProgram;
  }
  if (!name.empty() && !byProgram && MachineUsesAlsa()) {
    if (auto named = MakeAlsaWaveInSource(name)) return named;
  }
  const auto sources = WaveInSources();
  return sources.empty() ? nullptr : sources.front();
}

void SetWaveInSources(std::vector<std::shared_ptr<WaveInSource>> sources) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_byProgram = !sources.empty();
  g_installed = std::move(sources);
}

}  // namespace Platform

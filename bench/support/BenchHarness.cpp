#include "support/BenchHarness.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <vector>

#include "support/TestSupport.h"

namespace Bench {

namespace {

std::vector<Measure>& Measures() {
  static std::vector<Measure> measures;
  return measures;
}

std::vector<std::string>& Notes() {
  static std::vector<std::string> notes;
  return notes;
}

// One side's figure in the measure's unit, or a negative number when the run failed.
double Figure(const Measure& m, const benchmark::BenchmarkReporter::Run& run) {
  if (run.error_occurred || run.iterations <= 0) return -1;
  if (m.unit == "MB/s") {
    auto it = run.counters.find("bytes_per_second");
    return it == run.counters.end() ? -1 : it->second.value / 1e6;
  }
  if (m.unit == "/s" || m.unit == "bytes") {
    auto it = run.counters.find(m.unit == "/s" ? "items_per_second" : "bytes");
    return it == run.counters.end() ? -1 : it->second.value;
  }
  const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
  return m.unit == "ms" ? perIteration * 1e3 : perIteration * 1e6;
}

// Keeps each side's figure of every round; prints nothing itself.
class Collector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      const size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      const std::string measure = name.substr(0, slash);
      const bool ours = name.compare(slash + 1, 4, "ours") == 0;
      const Measure* m = Find(measure);
      if (!m) continue;
      if (run.error_occurred) std::fprintf(stderr, "%s: %s\n", name.c_str(), run.error_message.c_str());
      (ours ? ours_ : baseline_)[measure].push_back(Figure(*m, run));
    }
  }

  const std::vector<double>& Ours(const std::string& m) { return ours_[m]; }
  const std::vector<double>& Baseline(const std::string& m) { return baseline_[m]; }

 private:
  static const Measure* Find(const std::string& name) {
    for (const Measure& m : Measures()) {
      if (m.name == name) return &m;
    }
    return nullptr;
  }

  std::map<std::string, std::vector<double>> ours_, baseline_;
};

// Of the rounds that gave a figure.
double Median(std::vector<double> values) {
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Format(double value) {
  char text[32];
  if (value >= 100) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else if (value >= 1) {
    std::snprintf(text, sizeof text, "%.2f", value);
  } else {
    std::snprintf(text, sizeof text, "%.3g", value);
  }
  return text;
}

std::string GoalText(const Goal& goal) {
  if (goal.kind == Goal::None) return "-";
  return (goal.kind == Goal::AtMost ? "<=" : ">=") + Format(goal.ratio);
}

std::string Verdict(const Goal& goal, double ratio) {
  if (goal.kind == Goal::None) return "-";
  const bool met = goal.kind == Goal::AtMost ? ratio <= goal.ratio : ratio >= goal.ratio;
  return met ? "met" : "missed";
}

void Register(const Measure& m, bool smoke) {
  for (int side = 0; side < 2; ++side) {
    const std::string name = m.name + (side == 0 ? "/ours" : "/baseline");
    Body body = side == 0 ? m.ours : m.baseline;
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& st) {
      body(st);
    });
    b->UseRealTime()->Repetitions(1);
    if (smoke) {
      b->Iterations(1);
    } else if (m.iterations > 0) {
      b->Iterations(m.iterations);
    } else {
      b->MinTime(m.minSeconds);
    }
  }
}

// Every measure ran on both sides without an error.
bool SmokeHeld(Collector& collector) {
  bool held = true;
  for (const Measure& m : Measures()) {
    for (int side = 0; side < 2; ++side) {
      const auto& figures = side == 0 ? collector.Ours(m.name) : collector.Baseline(m.name);
      const bool ran = !figures.empty() && figures[0] >= 0;
      std::printf("%s %s: %s\n", m.name.c_str(), side == 0 ? "ours" : "baseline", ran ? "ran" : "FAILED");
      held = held && ran;
    }
  }
  return held;
}

bool AnyFailed(const std::vector<double>& figures) {
  return std::any_of(figures.begin(), figures.end(), [](double f) { return f <= 0; });
}

std::string SideFigure(const std::vector<double>& figures) {
  if (figures.empty()) return "-";
  return AnyFailed(figures) ? "failed" : Format(Median(figures));
}

void PrintRows(Collector& collector, const char* area) {
  for (const Measure& m : Measures()) {
    const auto& ours = collector.Ours(m.name);
    const auto& base = collector.Baseline(m.name);
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size() && i < base.size(); ++i) {
      if (ours[i] > 0 && base[i] > 0) ratios.push_back(ours[i] / base[i]);
    }
    if (ratios.empty()) {
      // A side run alone (--side) shows its own figure; a side that ran and failed misses.
      const bool failed = AnyFailed(ours) || AnyFailed(base);
      std::printf("row\t%s\t%s\t%s\t%s\t%s\t-\t-\t-\t%s\t%s\n", area, m.name.c_str(), m.unit.c_str(),
                  SideFigure(ours).c_str(), SideFigure(base).c_str(), GoalText(m.goal).c_str(),
                  failed ? "missed" : "-");
      continue;
    }
    const double ratio = Median(ratios);
    std::printf("row\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", area, m.name.c_str(), m.unit.c_str(),
                Format(Median(ours)).c_str(), Format(Median(base)).c_str(), Format(ratio).c_str(),
                Format(*std::min_element(ratios.begin(), ratios.end())).c_str(),
                Format(*std::max_element(ratios.begin(), ratios.end())).c_str(), GoalText(m.goal).c_str(),
                Verdict(m.goal, ratio).c_str());
  }
  for (const std::string& note : Notes()) std::printf("note\t%s\t%s\n", area, note.c_str());
}

std::vector<std::function<void()>>& Cleanups() {
  static std::vector<std::function<void()>> cleanups;
  return cleanups;
}

bool g_smoke = false;

}  // namespace

bool Smoke() { return g_smoke; }

void AtEnd(const std::function<void()>& cleanup) { Cleanups().push_back(cleanup); }

void Add(const Measure& measure) { Measures().push_back(measure); }

void Note(const std::string& text) { Notes().push_back(text); }

int Main(int argc, char** argv, const char* area, const std::function<void()>& registerMeasures) {
  setlocale(LC_ALL, "C.UTF-8");
  TestEnv::PrepareEnvironment();
  bool smoke = false;
  int rounds = 5;
  std::string filter = ".*";
  std::string only;  // "ours" or "baseline": one side alone, to profile it
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) {
      smoke = true;
    } else if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
      rounds = std::max(1, std::atoi(argv[i] + 9));
    } else if (std::strncmp(argv[i], "--filter=", 9) == 0) {
      filter = argv[i] + 9;
    } else if (std::strncmp(argv[i], "--side=", 7) == 0) {
      only = argv[i] + 7;
    } else {
      rest.push_back(argv[i]);
    }
  }
  g_smoke = smoke;
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  registerMeasures();
  const std::regex picked(filter);
  auto& all = Measures();
  all.erase(std::remove_if(all.begin(), all.end(), [&](const Measure& m) { return !std::regex_search(m.name, picked); }),
            all.end());
  for (const Measure& m : all) Register(m, smoke);

  Collector collector;
  if (smoke) rounds = 1;
  for (int round = 0; round < rounds; ++round) {
    for (const Measure& m : all) {
      const char* first = round % 2 ? "baseline" : "ours";
      const char* second = round % 2 ? "ours" : "baseline";
      for (const char* side : {first, second}) {
        if (only.empty() || only == side) benchmark::RunSpecifiedBenchmarks(&collector, "^" + m.name + "/" + side + "(/|$)");
      }
    }
  }
  for (auto it = Cleanups().rbegin(); it != Cleanups().rend(); ++it) (*it)();
  const bool held = smoke ? SmokeHeld(collector) : true;
  if (!smoke) PrintRows(collector, area);
  std::fflush(stdout);
  benchmark::Shutdown();
  TestEnv::CleanupEnvironment();
  return held ? 0 : 1;
}

}  // namespace Bench

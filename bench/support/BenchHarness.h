// What every benchmark program shares: measures that run beside their raw baselines, round after
// round in one process (the machine is shared and noisy, so only the ratio of a round means
// something), and the table row of each. A program registers its measures and hands over to Main.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>

namespace Bench {

using Body = std::function<void(benchmark::State&)>;

// What the ratio ours / baseline should be: at most `ratio` for costs, at least for rates.
struct Goal {
  enum Kind { None, AtMost, AtLeast };
  Goal(Kind kind = None, double ratio = 0) : kind(kind), ratio(ratio) {}
  Kind kind;
  double ratio;
};

struct Measure {
  Measure(std::string name, Body ours, Body baseline, std::string unit = "us", Goal goal = Goal(), int iterations = 0)
      : name(std::move(name)), ours(std::move(ours)), baseline(std::move(baseline)), unit(std::move(unit)),
        goal(goal), iterations(iterations) {}

  std::string name;  // letters, digits and '_' only: it is also the benchmark's filter
  Body ours;
  Body baseline;
  // "us" or "ms": real time per iteration; "MB/s" from the bytes a body reports as processed,
  // "/s" from the items it reports; "bytes" a size the body reports as its counter "bytes"
  // (lower is better, as for times).
  std::string unit;
  Goal goal;
  int iterations;  // 0: as many as fill the minimum time of a round
  double minSeconds = 0.2;
};

void Add(const Measure& measure);
// Runs after the last round, before the program ends (servers and engines stop there, not in
// static destructors).
void AtEnd(const std::function<void()>& cleanup);
// True in the smoke run, for bodies whose full size only the table needs (thousands of commits).
bool Smoke();
// A line printed below the table (counts, growth, what a figure means).
void Note(const std::string& text);

// Runs every registered measure: `--smoke` once each (failing unless every measure and its
// baseline ran without error), otherwise `--rounds=N` rounds (default 5), alternating which side
// goes first, and prints one tab-separated line per measure: "row", area, measure, unit, ours,
// baseline, ratio, lowest ratio, highest ratio, goal, verdict. `--filter=REGEX` picks measures.
// The program runs in a private home folder, as the tests do.
int Main(int argc, char** argv, const char* area, const std::function<void()>& registerMeasures);

}  // namespace Bench

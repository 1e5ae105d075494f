/*
 * Runs the registered benchmarks and then prints chosen CPU times as multiples of others. The
 * pairs are collected before main starts, a console reporter notes each benchmark's time under its
 * name as results come in, and the two are joined by name once all runs are over.
 */
#include "bench/support/ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace orlivo::bench {

namespace {

// Built on first use, because compareAgainst is called from initialisers of constants in other
// source files, whose order against this one is not fixed.
std::vector<std::pair<std::string, std::string>>& comparisons() {
  static std::vector<std::pair<std::string, std::string>> list;
  return list;
}

// Keeps each benchmark's CPU time per iteration (steadier than wall time on a shared machine) next
// to the normal console output.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregate rows such as means are left out; a repeated name keeps its last time.
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        // The time is in the run's own time unit, so both benchmarks of a pair must use the same
        // unit.
        _nanos[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& times() const { return _nanos; }

 private:
  std::map<std::string, double> _nanos;
};

}  // namespace

void compareAgainst(const std::string& name, const std::string& baseline) {
  comparisons().emplace_back(name, baseline);
}

int runWithRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& times = reporter.times();
  std::printf("\nRatios (same run):\n");
  for (const auto& [name, baseline] : comparisons()) {
    auto a = times.find(name);
    auto b = times.find(baseline);
    // A command-line filter can leave out either side of a pair; such a pair is skipped, as is a
    // zero baseline.
    if (a == times.end() || b == times.end() || b->second <= 0) {
      continue;
    }
    std::printf("  %-40s %8.2fx %s\n", name.c_str(), a->second / b->second, baseline.c_str());
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace orlivo::bench

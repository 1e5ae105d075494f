#pragma once

#include <string>

namespace orlivo::bench {

// Declares that `name`'s time is reported as a multiple of `baseline`'s (both benchmark names as
// registered). Ratios print after all benchmarks ran, so both figures come from the same run.
void compareAgainst(const std::string& name, const std::string& baseline);

// Runs every registered benchmark and prints the declared ratios. Used as the program's main.
int runWithRatios(int argc, char** argv);

}  // namespace orlivo::bench

#define ORLIVO_BENCHMARK_MAIN() \
  int main(int argc, char** argv) { return ::orlivo::bench::runWithRatios(argc, argv); }

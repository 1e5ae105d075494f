#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/platform/app_context.h"
#include "app/platform/bytes.h"
#include "app/platform/manual_scheduler.h"
#include "app/platform/recording_communicator.h"

// A property that must hold for every input: a violation is a finding, like a crash.
#define FUZZ_CHECK(condition)                                                                  \
  do {                                                                                         \
    if (!(condition)) {                                                                        \
      std::fprintf(stderr, "property violated: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                            \
    }                                                                                          \
  } while (0)

namespace orlivo::fuzz {

// A fresh application context per input, with a manual scheduler and a recording transport.
struct Harness {
  Harness();
  AppContext context;
  ManualScheduler& scheduler;
  RecordingCommunicator& transport;
};

// Gives `context` a store of factory values. The store object is kept between inputs and only
// reset, so an input that needs the store does not allocate and build seven modes again.
void provideFactoryStore(AppContext& context);

// Cuts the input into chunks of 1..64 bytes whose sizes follow from the input's first byte, so
// the fuzzer explores how frames straddle chunk borders. The first byte itself is not data.
std::vector<ByteView> chunksOf(const std::uint8_t* data, std::size_t size);

// Rewrites the checksum bytes of everything that looks like a frame (v1 frames beginning with
// v1Start, and v2 frames), so mutated frames get past the checks and reach the decoders.
void fixChecksums(Bytes& bytes, std::uint8_t v1Start = 0xEF);

}  // namespace orlivo::fuzz

/*
 * Measures a preset's tuning in a virtual cabin and prints the curve as CSV, or equalizes chosen
 * outputs there and prints the results as JSON. Both commands go the same way: sessionOrFail()
 * loads the preset and the cabin and builds the signal, somethingPlaysOrFail() makes sure there is
 * something to measure, and only then does the measuring start. A step that fails has already
 * reported the reason, so the callers simply return.
 */
#include "tools/cabin_commands.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/cabin/cabin_file.h"
#include "app/cabin/cabin_measurement.h"
#include "app/cabin/equalizer_loop.h"
#include "app/cabin/tuning_response.h"
#include "app/store/data_center.h"
#include "tools/commands.h"
#include "tools/preset_input.h"

namespace orlivo::tool {

namespace {

// The analyser's own rate: every grid frequency up to 20 kHz lies well below its Nyquist limit.
constexpr double kSampleRate = 48000.0;

struct CabinOptions {
  std::string preset;
  std::string cabin;
  std::string seat;
  std::vector<int> outputs;
  int mode = 0;
  std::string signal = "sweep";
  double seconds = 5.0;
};

// What both commands measure with: the cabin, the preset's tuning, the seat and the signal.
struct CabinSession {
  VirtualCabin cabin;
  Tuning tuning;
  TestSignal signal;
};

// The session the options describe, or one line on stderr (exit code 2) and none.
std::optional<CabinSession> sessionOrFail(const CabinOptions& options) {
  ToolContext context;
  if (!loadPresetOrFail(context, options.preset)) {
    return std::nullopt;
  }
  CabinRead read = readCabinFile(options.cabin);
  if (!read.ok()) {
    fail(*read.error);
    return std::nullopt;
  }
  VirtualCabin cabin(std::move(read.cabin));
  if (!cabin.hasSeat(options.seat)) {
    std::string seats;
    // Names the seats in the message; the separator goes in front of each seat but the first, as
    // in "a, b, c".
    for (const std::string& seat : cabin.cabin().seats()) {
      seats += (seats.empty() ? "" : ", ") + seat;
    }
    fail(inFile(makeError(ErrorCode::kInvalidInput,
                          {"no seat \"" + options.seat + "\" (the seats: " + seats + ")"}),
                options.cabin));
    return std::nullopt;
  }
  const DataCenter& store = context.get<DataCenter>();
  Tuning tuning = Tuning::of(store);
  // Tuning::of() supplies the rest of the tuning; its mode is then replaced by the stored one
  // asked for. The index relies on the range check of --mode.
  tuning.mode = store.modes[static_cast<std::size_t>(options.mode)];
  // A preset keeps no mutes: every output plays.
  tuning.mutes = {};
  const SignalKind kind = options.signal == "pink" ? SignalKind::kPinkNoise : SignalKind::kSweep;
  return CabinSession{std::move(cabin), std::move(tuning),
                      TestSignal(kind, options.seconds, kSampleRate)};
}

// True when one of the outputs (all when empty) is routed and drives a speaker of the cabin;
// otherwise one line on stderr naming the cabin file.
bool somethingPlaysOrFail(const CabinSession& session, const CabinOptions& options) {
  // Walks the cabin's speakers instead of the outputs, so an output without a speaker cannot
  // count. With --output 3 --output 5, where 3 drives no speaker and 5 has a routed gain of 0,
  // nothing is found and the command ends; one match is enough to go on.
  for (const CabinSpeaker& speaker : session.cabin.cabin().speakers) {
    const bool listed = options.outputs.empty() ||
                        std::find(options.outputs.begin(), options.outputs.end(), speaker.output) !=
                            options.outputs.end();
    if (listed && routedGain(session.tuning, speaker.output) != 0.0) {
      return true;
    }
  }
  fail(inFile(makeError(ErrorCode::kInvalidInput,
                        {"no loudspeaker plays: the outputs asked for are not routed in mode " +
                         std::to_string(options.mode) + " or drive no loudspeaker"}),
              options.cabin));
  return false;
}

void runCabinMeasure(const CabinOptions& options) {
  const std::optional<CabinSession> session = sessionOrFail(options);
  if (!session || !somethingPlaysOrFail(*session, options)) {
    return;
  }
  const GridCurve curve = measureInCabin(session->cabin, session->tuning, options.seat,
                                         options.outputs, session->signal);
  std::printf("frequency_hz,level_db\n");
  // Grid points without a value are left out, so rows may be missing and must be matched by
  // frequency, not by row number.
  for (int i = 0; i < GridCurve::kPointCount; ++i) {
    if (curve.present(i)) {
      std::printf("%.9f,%.9f\n", GridCurve::frequencyHz(i), curve.levelDb(i));
    }
  }
}

void runCabinLoop(const CabinOptions& options) {
  std::optional<CabinSession> session = sessionOrFail(options);
  if (!session || !somethingPlaysOrFail(*session, options)) {
    return;
  }
  // ordered_json prints the keys in the order written here; plain json would sort them.
  nlohmann::ordered_json outputs = nlohmann::ordered_json::array();
  // The outputs run one after another on the same session, in the order given, so any change
  // closeEqualizerLoop() makes to the tuning would reach the outputs after it.
  for (int output : options.outputs) {
    const EqualizerLoopResult result =
        closeEqualizerLoop(session->cabin, session->tuning, options.seat, output, session->signal);
    outputs.push_back({{"output", output},
                       {"passBandHz", {result.lowHz, result.highHz}},
                       {"rmsBeforeDb", result.rmsBeforeDb},
                       {"rmsAfterDb", result.rmsAfterDb},
                       {"predictedAfterDb", result.predictedAfterDb},
                       {"bandsUsed", result.bandsUsed}});
  }
  std::printf("%s\n",
              nlohmann::ordered_json{{"seat", options.seat}, {"outputs", outputs}}.dump(2).c_str());
}

CLI::App* addCabinOptions(CLI::App& app, const char* name, const char* description,
                          const std::shared_ptr<CabinOptions>& options) {
  // The options are bound by reference, so the caller must hand the same pointer to the callback,
  // which keeps them alive until parsing is done.
  CLI::App* cmd = app.add_subcommand(name, description);
  cmd->add_option("PRESET", options->preset, "preset file (.tuner)")->required();
  cmd->add_option("--cabin", options->cabin, "cabin description (JSON)")->required();
  cmd->add_option("--seat", options->seat, "seat of the cabin to measure at")->required();
  cmd->add_option("--mode", options->mode, "stored mode 0..5 (default 0)")
      ->check(CLI::Range(0, kModeCount - 1));
  cmd->add_option("--signal", options->signal, "pink or sweep (default sweep)")
      ->check(CLI::IsMember({"pink", "sweep"}));
  cmd->add_option("--seconds", options->seconds, "length of the signal, 0.5..60 s (default 5)")
      ->check(CLI::Range(0.5, 60.0));
  return cmd;
}

}  // namespace

void registerCabinCommands(CLI::App& app) {
  auto measure = std::make_shared<CabinOptions>();
  CLI::App* cmd = addCabinOptions(
      app, "cabin-measure", "measure a preset's tuning in the virtual cabin, as CSV", measure);
  // Not required: without it the list stays empty, which stands for all outputs.
  cmd->add_option("--output", measure->outputs, "an output that plays, 0..15 (repeatable)")
      ->check(CLI::Range(0, kOutputCount - 1));
  cmd->callback([measure] { runCabinMeasure(*measure); });

  auto loop = std::make_shared<CabinOptions>();
  cmd = addCabinOptions(app, "cabin-loop",
                        "measure, suggest an equalizer, apply it and measure again", loop);
  // Required here because runCabinLoop() walks this list: an empty one could pass the check for
  // playing outputs and then equalize nothing.
  cmd->add_option("--output", loop->outputs, "an output to equalize, 0..15 (repeatable)")
      ->required()
      ->check(CLI::Range(0, kOutputCount - 1));
  cmd->callback([loop] { runCabinLoop(*loop); });
}

}  // namespace orlivo::tool

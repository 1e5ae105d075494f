/*
 * Prints one output's equalizer response as CSV. The preset is loaded into a fresh context, the
 * response state is set up from the stored mode and output, and its frequency and level pairs are
 * written one per row. A failed load prints no header, so stdout stays empty.
 */
#include "tools/curve_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/filters/response_state.h"
#include "app/platform/app_context.h"
#include "app/store/data_center.h"
#include "tools/preset_input.h"

namespace orlivo::tool {

namespace {

struct CurveOptions {
  std::string file;
  int mode = 0;
  int output = 0;
};

void runCurve(const CurveOptions& options) {
  ToolContext context;
  if (!loadPresetOrFail(context, options.file)) {
    return;
  }
  ResponseState& response = context.get<ResponseState>();
  // The mode indexes the stored modes directly; the 0..5 check on --mode is what bounds it.
  response.initFilters(context.get<DataCenter>().modes[options.mode], options.output);
  std::printf("frequency_hz,level_db\n");
  for (const FrequencyLevel& point : response.freqGainPairs()) {
    std::printf("%.9f,%.9f\n", point.frequencyHz, point.levelDb);
  }
}

}  // namespace

void registerCurveCommand(CLI::App& app) {
  auto options = std::make_shared<CurveOptions>();
  CLI::App* cmd = app.add_subcommand("curve", "print the equalizer response of one output as CSV");
  cmd->add_option("FILE", options->file, "preset file (.tuner)")->required();
  cmd->add_option("--mode", options->mode, "stored mode 0..5")->required()->check(CLI::Range(0, 5));
  cmd->add_option("--output", options->output, "output 0..15")
      ->required()
      ->check(CLI::Range(0, 15));
  cmd->callback([options] { runCurve(*options); });
}

}  // namespace orlivo::tool

#pragma once

#include <CLI/CLI.hpp>

namespace orlivo::tool {

// `report FILE.tuner --pdf OUT.pdf [--html OUT.html] [--mode M] [--lang en|zh] [--paper a4|letter]
// [--title TEXT] [--notes TEXT]`: the tuning report of stored mode M (default 0). Draws the PDF
// on an offscreen Qt GUI application, so it exists in builds with the interface only.
void registerReportCommand(CLI::App& app);

}  // namespace orlivo::tool

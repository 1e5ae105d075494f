/*
 * Registers a subcommand that loads a preset file, builds a tuning report from one of its stored
 * modes and writes it as a PDF and, on request, as HTML. Parsing fills a ReportOptions shared with
 * the callback, and runReport then goes through load, build, draw and write in that order,
 * stopping at the first failure. The Qt application is made only after the preset has loaded, so a
 * file that cannot be loaded never starts Qt.
 */
#include "tools/report_command.h"

#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <string>

#include "app/platform/clock.h"
#include "app/report/report_html.h"
#include "app/report/tuning_report.h"
#include "app/store/data_center.h"
#include "app/ui/report/report_pdf.h"
#include "tools/commands.h"
#include "tools/preset_input.h"

namespace orlivo::tool {

namespace {

struct ReportOptions {
  std::string file;
  std::string pdf;
  std::string html;
  int mode = 0;
  std::string language = "en";
  std::string paper = "a4";
  std::string title;
  std::string notes;
};

// Qt's remarks about the offscreen session (no runtime folder, no display) are no business of
// the command's; what would stop the drawing still shows.
void criticalOnly(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::cerr << "orlivo-tool: " << message.toStdString() << "\n";
  }
}

// QPdfWriter lays out text with the GUI's fonts, which need a QGuiApplication; the offscreen
// platform gives one without a display.
std::unique_ptr<QGuiApplication> offscreenApplication() {
  // A null result means an application already exists and belongs to someone else; the caller only
  // holds the pointer and never dereferences it.
  if (QGuiApplication::instance() != nullptr) {
    return nullptr;
  }
  // Installed before the application is constructed, so that messages from its startup are
  // filtered too.
  qInstallMessageHandler(criticalOnly);
#ifndef _WIN32
  // Windows' own platform needs no display; elsewhere the offscreen one stands in for it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  // Static because QGuiApplication keeps references to argc and argv, which must stay valid as
  // long as the application does.
  static int argc = 1;
  static char name[] = "orlivo-tool";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

void runReport(const ReportOptions& options) {
  ToolContext context;
  if (!loadPresetOrFail(context, options.file)) {
    return;
  }
  const DataCenter& store = context.get<DataCenter>();
  ReportRequest request;
  // The index is not checked here; the Range(0, 5) on --mode keeps it inside the stored modes.
  request.tuning = &store.modes[options.mode];
  request.store = &store;
  request.modeIndex = options.mode;
  request.language = options.language == "zh" ? Language::kChinese : Language::kEnglish;
  request.date = context.get<Clock>().now();
  request.title = options.title;
  request.notes = options.notes;
  const TuningReport report = buildTuningReport(request);

  // Held until the function returns, since the PDF is drawn while this object is alive.
  std::unique_ptr<QGuiApplication> application = offscreenApplication();
  const ReportPaper paper = options.paper == "letter" ? ReportPaper::kLetter : ReportPaper::kA4;
  Status written = writeReportPdf(report, options.pdf, paper);
  if (!written.ok()) {
    fail(inFile(written.error(), options.pdf));
    return;
  }
  // Reached only once the PDF is written, so a failing HTML write leaves the PDF in place.
  if (!options.html.empty()) {
    written = writeReportHtml(report, options.html);
    if (!written.ok()) {
      fail(inFile(written.error(), options.html));
    }
  }
}

}  // namespace

void registerReportCommand(CLI::App& app) {
  // The options bind to these fields and are filled after this function has returned; the
  // callback's copy of the pointer keeps them alive until then.
  auto options = std::make_shared<ReportOptions>();
  CLI::App* cmd = app.add_subcommand("report", "write the tuning report of one mode (PDF, HTML)");
  cmd->add_option("FILE", options->file, "preset file (.tuner)")->required();
  cmd->add_option("--pdf", options->pdf, "the PDF report to write")->required();
  cmd->add_option("--html", options->html, "also a self-contained HTML report");
  cmd->add_option("--mode", options->mode, "stored mode 0..5 (default 0)")->check(CLI::Range(0, 5));
  cmd->add_option("--lang", options->language, "en or zh (default en)")
      ->check(CLI::IsMember({"en", "zh"}));
  cmd->add_option("--paper", options->paper, "a4 or letter (default a4)")
      ->check(CLI::IsMember({"a4", "letter"}));
  cmd->add_option("--title", options->title, "the report's title");
  cmd->add_option("--notes", options->notes, "the installer's notes");
  cmd->callback([options] { runReport(*options); });
}

}  // namespace orlivo::tool

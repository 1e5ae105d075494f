/*
 * Turns the live working copy into a tuning report and writes it as a PDF with an HTML twin.
 * start() gets a path from the file chooser, remembers its folder and passes it to writeTo(),
 * which can also be called directly with a path. writeTo() fills one request from the store,
 * language, clock and device, builds the report once and renders both files from it. The outcome
 * goes to the log, and to a toast where there is an overlay.
 */
#include "app/ui/home/report_flow.h"

#include <QFileInfo>
#include <QPointer>

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/report/report_html.h"
#include "app/report/tuning_report.h"
#include "app/store/data_center.h"
#include "app/ui/active_language.h"
#include "app/ui/bilingual.h"
#include "app/ui/home/file_chooser.h"
#include "app/ui/home/qt_file_chooser.h"
#include "app/ui/overlay_host.h"
#include "app/ui/report/report_pdf.h"

namespace orlivo {

namespace {

// Only the path is lowercased for the comparison, so `extension` must be lower case itself:
// "Car.PDF" stays as it is, while "car" becomes "car.pdf".
QString withExtension(const QString& path, const QString& extension) {
  const QString suffix = QStringLiteral(".") + extension;
  return path.toLower().endsWith(suffix) ? path : path + suffix;
}

}  // namespace

ReportFlow::ReportFlow(AppContext& context, QWidget* anchor)
    : QObject(anchor),
      _chooser(context.get<FileChooser>()),
      _store(context.get<DataCenter>()),
      _device(context.get<Device>()),
      _language(context.get<ActiveLanguage>()),
      _clock(context.get<Clock>()),
      _log(context.get<Log>(), LogModule::kUi),
      _anchor(anchor) {}

void ReportFlow::start() {
  // The chooser may call back long after start() has returned; the guarded pointer turns the
  // callback into a no-op if the flow was destroyed with its anchor meanwhile.
  QPointer<ReportFlow> self(this);
  _chooser.chooseSaveFile(tr2("Save the tuning report as:", "将调音报告保存为："), _folder.folder(),
                          kExtension, [self](const QString& path) {
                            if (self && !path.isEmpty()) {
                              self->_folder.remember(path);
                              self->writeTo(path);
                            }
                          });
}

void ReportFlow::writeTo(const QString& chosen) {
  const QString pdfPath = withExtension(chosen, kExtension);
  // Cuts the three letters of "pdf" and keeps the dot, so "car.pdf" gives "car.html". The 3 must
  // follow the length of kExtension.
  const QString htmlPath = pdfPath.left(pdfPath.size() - 3) + QStringLiteral("html");
  ReportRequest request;
  request.tuning = &_store.activeMode;
  request.store = &_store;
  request.modeIndex = _store.activeModeIndex;
  request.language = _language.isChinese() ? Language::kChinese : Language::kEnglish;
  request.date = _clock.now();
  // Only a processor that has sent its parameters tells its model, firmware and mutes.
  if (_device.initialized()) {
    DeviceState device;
    device.model = _device.model();
    device.firmware = _device.firmware();
    request.device = device;
    request.mutesKnown = true;
  }
  const TuningReport report = buildTuningReport(request);
  // The HTML copy is tried only after the PDF succeeded, so `status` holds the first failure and
  // success means both files were written.
  Status status = writeReportPdf(report, pdfPath.toStdString(), ReportPaper::kA4);
  if (status.ok()) {
    status = writeReportHtml(report, htmlPath.toStdString());
  }
  OverlayHost* overlay = OverlayHost::of(_anchor);
  const QString name = QFileInfo(pdfPath).fileName();
  if (status.ok()) {
    _log.info("report written: " + pdfPath.toStdString());
    if (overlay != nullptr) {
      overlay->showToast(tr2("Report saved: " + name, "报告已保存：" + name));
    }
  } else {
    _log.warning("report not written to " + pdfPath.toStdString() + ": " + status.describe());
    if (overlay != nullptr) {
      overlay->showToast(tr2("Report not saved", "报告保存失败"));
    }
  }
}

}  // namespace orlivo

/*
 * Fills the control strip's two groups and creates the flows behind their buttons. The file
 * buttons and the source and mode group share one PresetFlows, while the report button and its
 * shortcut share a separate ReportFlow.
 */
#include "app/ui/home/strip_controls.h"

#include <QHBoxLayout>
#include <QShortcut>

#include "app/platform/app_context.h"
#include "app/ui/control_strip.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/home/file_buttons.h"
#include "app/ui/home/preset_flows.h"
#include "app/ui/home/report_flow.h"
#include "app/ui/home/source_mode_write.h"

namespace orlivo {

namespace {

// REPORT… after the file buttons. The strip takes no keyboard focus, so Ctrl+P reaches it too.
void addReportButton(AppContext& context, ControlStrip& strip) {
  // The strip is parent to the flow, the button and the shortcut alike, so the raw pointer
  // captured below needs no other owner.
  auto* flow = new ReportFlow(context, &strip);
  auto* button = new ClickButton(
      {"REPORT…", "报告…"}, [flow] { flow->start(); }, &strip);
  button->setObjectName("ReportButton");
  button->setAccessibleName({"Tuning report (Ctrl+P)", "调音报告（Ctrl+P）"});
  strip.leftGroup()->addWidget(button);
  new QShortcut(
      QKeySequence(Qt::CTRL | Qt::Key_P), &strip, [flow] { flow->start(); }, Qt::WindowShortcut);
}

}  // namespace

PresetFlows& addStripControls(AppContext& context, ControlStrip& strip) {
  auto* flows = new PresetFlows(context, &strip);
  strip.leftGroup()->addWidget(new FileButtons(*flows, &strip));
  // Added after the file buttons, which places REPORT… behind them in the left group.
  addReportButton(context, strip);
  strip.rightGroup()->addWidget(new SourceModeWrite(context, *flows, &strip));
  return *flows;
}

}  // namespace orlivo

#include "app/ui/home/strip_controls.h"

#include <QHBoxLayout>

#include "app/platform/app_context.h"
#include "app/ui/control_strip.h"
#include "app/ui/home/file_buttons.h"
#include "app/ui/home/preset_flows.h"
#include "app/ui/home/source_mode_write.h"

namespace orlivo {

PresetFlows& addStripControls(AppContext& context, ControlStrip& strip) {
  auto* flows = new PresetFlows(context, &strip);
  strip.leftGroup()->addWidget(new FileButtons(*flows, &strip));
  strip.rightGroup()->addWidget(new SourceModeWrite(context, *flows, &strip));
  return *flows;
}

}  // namespace orlivo

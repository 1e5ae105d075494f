#pragma once

namespace orlivo {

class AppContext;
class ControlStrip;
class PresetFlows;

// Puts IMPORT and SAVE into the strip's left group and the source and mode drop-downs with WRITE
// into its right group, all sharing one set of preset flows. The platform's file dialogs serve
// the flows unless the context already holds a FileChooser. Returns the flows (owned by the
// strip), which the settings page uses to import a backup.
PresetFlows& addStripControls(AppContext& context, ControlStrip& strip);

}  // namespace orlivo

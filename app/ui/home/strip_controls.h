#pragma once

namespace orlivo {

class AppContext;
class ControlStrip;

// Puts IMPORT and SAVE into the strip's left group and the source and mode drop-downs with WRITE
// into its right group, all sharing one set of preset flows. The platform's file dialogs serve
// the flows unless the context already holds a FileChooser.
void addStripControls(AppContext& context, ControlStrip& strip);

}  // namespace orlivo

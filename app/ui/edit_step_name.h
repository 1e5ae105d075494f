#pragma once

#include "app/store/edit_hooks.h"
#include "app/ui/bilingual.h"

namespace orlivo {

// What an undo step changes, as the undo and redo buttons name it: "band 12 gain, output 3",
// "输出3 第12段增益" (the order the pages' own control names use).
// Numbers count from 1, as the pages show them.
BiText editStepName(const EditLabel& label);

}  // namespace orlivo

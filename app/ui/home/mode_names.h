#pragma once

#include "app/ui/bilingual.h"

namespace orlivo {

// "MODE 1" .. "MODE 6" / "模式1" .. "模式6" for mode 0..5, in the drop-down and the WRITE dialog.
inline BiText modeName(int mode) {
  QString n = QString::number(mode + 1);
  return {"MODE " + n, "模式" + n};
}

}  // namespace orlivo

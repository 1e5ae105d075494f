#pragma once

#include "app/ui/controls/question_dialog.h"

namespace orlivo {

// Asked when the backup before an action could not be written: CANCEL closes with false (nothing
// is replaced), OK with true (go on without a backup).
class BackupFailedDialog : public QuestionDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 110;

  explicit BackupFailedDialog(QWidget* parent = nullptr);
};

}  // namespace orlivo

#include "app/ui/home/write_dialog.h"

#include <QGridLayout>
#include <QPointer>

#include "app/model/effect.h"
#include "app/ui/backups/backup_guard.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/home/mode_names.h"
#include "app/ui/theme.h"

namespace orlivo {

WriteDialog::WriteDialog(Effect& effect, BackupGuard* guard, QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Select mode", "选中模式"}, parent),
      _effect(effect),
      _guard(guard) {
  setObjectName("WriteDialog");
  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(theme::kButtonSpacing);
  for (int mode = 0; mode < kModeCount; ++mode) {
    _buttons[mode] = new ClickButton(
        modeName(mode), [this, mode] { choose(mode); }, this);
    _buttons[mode]->setObjectName(QStringLiteral("WriteMode%1").arg(mode + 1));
    // Odd modes on the first row, even modes under them: 1 3 5 / 2 4 6.
    grid->addWidget(_buttons[mode], mode % 2, mode / 2);
  }
  body()->addStretch(1);
  body()->addLayout(grid);
  body()->addStretch(1);
}

void WriteDialog::choose(int mode) {
  if (_guard == nullptr || !_effect.isSaved(mode)) {
    store(mode);
    return;
  }
  QPointer<WriteDialog> self(this);
  _guard->backUpThen({BackupAction::kWrite, mode}, this, [self, mode](bool goOn) {
    // Dismissed while the backup was written: the user no longer wants the WRITE.
    if (!self || self->isClosed()) {
      return;
    }
    if (goOn) {
      self->store(mode);
    } else {
      self->closeWith({});
    }
  });
}

void WriteDialog::store(int mode) {
  _effect.saveTo(mode);
  closeWith(mode);
}

}  // namespace orlivo

/*
 * Lets the user pick the mode that the live tuning is stored into, and puts two checks before a
 * stored tuning is overwritten. A press runs through choose, backUpAndStore and store in that
 * order; a mode that holds nothing passes the first two straight away. The question and the backup
 * both answer through callbacks that may come after the dialog was dismissed or destroyed, so each
 * checks for that before going on.
 */
#include "app/ui/home/write_dialog.h"

#include <QGridLayout>
#include <QPointer>

#include "app/model/effect.h"
#include "app/ui/backups/backup_guard.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/home/mode_names.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {
constexpr int kStoredLinePx = 12;

// Bit m stands for mode index m: with MODE 1 and MODE 3 saved the result is 1 + 4 = 5.
int savedModesOf(const Effect& effect) {
  int bits = 0;
  for (int mode = 0; mode < kModeCount; ++mode) {
    bits |= effect.isSaved(mode) ? 1 << mode : 0;
  }
  return bits;
}
}  // namespace

WriteDialog::WriteDialog(Effect& effect, BackupGuard* guard, QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Select mode", "选中模式"}, parent),
      _effect(effect),
      _guard(guard),
      _stored(new TextLabel(storedText(savedModesOf(effect)), theme::font(kStoredLinePx),
                            theme::kGrey, this)) {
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
  _stored->setObjectName("WriteStoredModes");
  _stored->setWordWrap(true);
  body()->addWidget(_stored);
}

BiText WriteDialog::storedText(int savedModes) {
  QStringList en;
  QStringList zh;
  for (int mode = 0; mode < kModeCount; ++mode) {
    if ((savedModes & (1 << mode)) != 0) {
      en << modeName(mode).en;
      zh << modeName(mode).zh;
    }
  }
  if (en.isEmpty()) {
    return {"No mode holds a tuning yet", "尚无模式存有调音"};
  }
  return {"Holding a tuning: " + en.join(", "), "已存有调音：" + zh.join("、")};
}

void WriteDialog::choose(int mode) {
  OverlayHost* overlay = OverlayHost::of(this);
  // Without an overlay the question cannot be shown and the write goes on unasked; the backup step
  // still applies.
  if (!_effect.isSaved(mode) || overlay == nullptr) {
    backUpAndStore(mode);
    return;
  }
  // The question comes before the backup: nothing is written for a write the user takes back.
  const QString n = QString::number(mode + 1);
  auto* question =
      new QuestionDialog(kQuestionWidth, kQuestionHeight,
                         {"MODE " + n + " holds a tuning. Replace it with the live tuning?",
                          "模式" + n + "已存有调音。要用当前调音替换吗？"});
  question->setObjectName("OverwriteModeQuestion");
  QPointer<WriteDialog> self(this);
  question->openOn(*overlay, /*dismissible=*/true, [self, mode](const QVariant& r) {
    if (self && !self->isClosed() && DialogPanel::isTrue(r)) {
      self->backUpAndStore(mode);
    }
  });
}

void WriteDialog::backUpAndStore(int mode) {
  // A mode without a tuning has nothing to lose, so it is written without a backup, as is every
  // mode when no guard is given.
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
  // Stored before closing, so the mode is already recorded when the result goes out.
  _effect.saveTo(mode);
  closeWith(mode);
}

}  // namespace orlivo

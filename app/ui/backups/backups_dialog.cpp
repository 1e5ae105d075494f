/*
 * Builds the list once from the entries handed to the constructor. The entries, the row widgets
 * and the index each row passes to closeWith share one order, so a result of 2 stands for both
 * entry(2) and row(2). Neither vector may be reordered after that.
 */
#include "app/ui/backups/backups_dialog.h"

#include <QScrollArea>

#include "app/ui/backups/backup_row.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/theme.h"

namespace orlivo {

namespace {

BiText hintFor(bool empty) {
  if (empty) {
    return {
        "No backups yet. One is saved automatically before each IMPORT, factory reset and "
        "WRITE over a stored mode.",
        "还没有备份。每次导入、恢复出厂设置和覆盖已存模式的写入之前都会自动保存一份。"};
  }
  return {
      "Saved before each IMPORT, factory reset and WRITE over a stored mode; the latest 30 "
      "are kept. Choose one to import it.",
      "每次导入、恢复出厂设置和覆盖已存模式的写入之前自动保存，保留最近30份。选择一份即可导入。"};
}

}  // namespace

// The hint asks the member whether the list is empty, since the parameter has been moved from by
// then; this needs _entries to stay declared before _hint.
BackupsDialog::BackupsDialog(std::vector<BackupEntry> entries, QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Backups", "备份"}, parent),
      _entries(std::move(entries)),
      _hint(new TextLabel(hintFor(_entries.empty()), theme::font(theme::kSmallPx),
                          theme::kSecondaryText, this)) {
  setObjectName("BackupsDialog");
  _hint->setObjectName("BackupsHint");
  _hint->setWordWrap(true);
  body()->addWidget(_hint);

  auto* list = new QWidget();
  list->setObjectName("BackupsList");
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    int index = static_cast<int>(i);
    auto* row = new BackupRow(
        _entries[i], [this, index] { closeWith(index); }, list);
    row->setObjectName(QStringLiteral("BackupRow%1").arg(index));
    rows->addWidget(row);
    _rows.push_back(row);
  }
  // The stretch takes the spare height, so a few rows stay together at the top.
  rows->addStretch(1);

  addScrollList(list)->setObjectName("BackupsScroll");
  // The focus the overlay gives the opened dialog goes to the newest backup.
  if (!_rows.empty()) {
    setFocusProxy(_rows.front());
  }
}

BackupRow* BackupsDialog::row(int index) const {
  // With three rows, 0 to 2 give a row and -1 or 3 gives null; entry throws for such an index.
  return index >= 0 && index < rowCount() ? _rows[index] : nullptr;
}

}  // namespace orlivo

/*
 * Scripts file dialogs and drives drop-downs for window tests. Both chooser overrides funnel into
 * one helper that calls back before returning, so a test must queue answers before triggering a
 * request. The widget helpers work on the live window through real popups and mouse events.
 */
#include "tests/ui_home/home_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include "app/ui/home/choice_box.h"
#include "app/ui/home/file_buttons.h"
#include "app/ui/home/source_mode_write.h"

namespace orlivo::testkit {

void ScriptedFileChooser::chooseSaveFile(const QString& title, const QString& folder,
                                         const QString& extension, Done done) {
  answer(true, title, folder, extension, done);
}

void ScriptedFileChooser::chooseOpenFile(const QString& title, const QString& folder,
                                         const QString& extension, Done done) {
  answer(false, title, folder, extension, done);
}

void ScriptedFileChooser::answer(bool save, const QString& title, const QString& folder,
                                 const QString& extension, const Done& done) {
  // Recording and popping both precede done, so a callback that opens another dialog gets the next
  // answer and is logged second.
  requests.push_back({save, title, folder, extension});
  QString path;
  if (!answers.empty()) {
    path = answers.front();
    answers.pop_front();
  }
  done(path);
}

HomeUiTest::HomeUiTest() : chooser(context.emplace<FileChooser, ScriptedFileChooser>()) {}

// Searches the whole child tree on each call; null when there is no such widget.
FileButtons* HomeUiTest::fileButtons() const { return app->findChild<FileButtons*>(); }

SourceModeWrite* HomeUiTest::sourceModeWrite() const { return app->findChild<SourceModeWrite*>(); }

void HomeUiTest::pickFromList(ChoiceBox* box, int index) {
  box->showPopup();
  QAbstractItemView* list = box->view();
  // A failed ASSERT returns from this helper only; the calling test continues.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  // visualRect uses viewport coordinates, hence the click on viewport().
  QRect item = list->visualRect(list->model()->index(index, 0));
  ASSERT_FALSE(item.isEmpty());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
  QCoreApplication::processEvents();
  if (list->window()->isVisible()) {
    box->hidePopup();  // a disabled item leaves the list open, as a user would see it
  }
}

// Position i matches the index pickFromList takes.
std::vector<QString> HomeUiTest::itemTexts(const QComboBox* box) {
  std::vector<QString> texts;
  texts.reserve(box->count());
  for (int i = 0; i < box->count(); ++i) {
    texts.push_back(box->itemText(i));
  }
  return texts;
}

}  // namespace orlivo::testkit

#pragma once

#include <QComboBox>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <vector>

#include "app/ui/home/file_chooser.h"
#include "tests/ui_connection/connection_fixture.h"

namespace orlivo {
class ChoiceBox;
class FileButtons;
class SourceModeWrite;
}  // namespace orlivo

namespace orlivo::testkit {

// Answers the preset flows' file dialogs from a script: each request takes the next answer
// (an empty text, or no answer left, is a cancelled dialog) and is recorded.
class ScriptedFileChooser : public FileChooser {
 public:
  struct Request {
    bool save;
    QString title;
    QString folder;
    QString extension;
  };

  void chooseSaveFile(const QString& title, const QString& folder, const QString& extension,
                      Done done) override;
  void chooseOpenFile(const QString& title, const QString& folder, const QString& extension,
                      Done done) override;

  std::deque<QString> answers;
  std::vector<Request> requests;

 private:
  void answer(bool save, const QString& title, const QString& folder, const QString& extension,
              const Done& done);
};

// The whole window with scripted file dialogs and a temporary folder for preset files.
class HomeUiTest : public ConnectionUiTest {
 protected:
  HomeUiTest();

  FileButtons* fileButtons() const;
  SourceModeWrite* sourceModeWrite() const;
  // A path in the test's folder.
  QString pathOf(const QString& name) const { return folder.filePath(name); }
  // Opens the drop-down's list and clicks item `index` in it.
  void pickFromList(ChoiceBox* box, int index);
  // The item texts of a drop-down as shown.
  static std::vector<QString> itemTexts(const QComboBox* box);
  // Lets the file work posted so far finish (backups, reads, writes) without the time passing
  // that later timers wait for, such as an import's wait for an acknowledgement.
  void finishFileWork() { scheduler.advance(0); }

  QTemporaryDir folder;
  ScriptedFileChooser& chooser;
};

}  // namespace orlivo::testkit

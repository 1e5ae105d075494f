/*
 * Runs the user's way through saving, importing and writing presets as chains of dialogs and
 * callbacks. Each step starts the next from its answer, so the flows may be gone by then; the
 * callbacks hold a QPointer and stop when it is null. Saving goes from the content question
 * through the file dialog and the replace question to saveTo(). Imports meet in startImport(),
 * after the busy check and the question about an unwritten tuning. Questions and notices need the
 * overlay found from the anchor, and each method decides what happens without one.
 */
#include "app/ui/home/preset_flows.h"

#include <QFileInfo>
#include <QPointer>
#include <filesystem>
#include <system_error>

#include "app/model/effect.h"
#include "app/model/import_flow.h"
#include "app/model/import_transfer.h"
#include "app/model/written_state.h"
#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/presets/preset_files.h"
#include "app/ui/backups/backup_guard.h"
#include "app/ui/bilingual.h"
#include "app/ui/connection/import_dialog.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/controls/three_way_question.h"
#include "app/ui/home/file_chooser.h"
#include "app/ui/home/qt_file_chooser.h"
#include "app/ui/home/unwritten_questions.h"
#include "app/ui/home/write_dialog.h"
#include "app/ui/input_output/slave_mode_dialog.h"
#include "app/ui/overlay_host.h"
#include "app/ui/path_text.h"

namespace orlivo {

namespace {

QString notAPresetNotice() { return tr2("Not a valid preset file", "不是有效的预设文件"); }

}  // namespace

// The flows are a child of `anchor` and are deleted with it, possibly while a dialog is still
// waiting for an answer.
PresetFlows::PresetFlows(AppContext& context, QWidget* anchor)
    : QObject(anchor),
      _chooser(context.get<FileChooser>()),
      _transfer(context.get<ImportTransfer>()),
      _effect(context.get<Effect>()),
      _guard(context.get<BackupGuard>()),
      _files(context.get<PresetFiles>()),
      _diagnosticLog(context.get<Log>()),
      _log(_diagnosticLog, LogModule::kUi),
      _import(context.get<ImportFlow>()),
      _written(context.get<WrittenState>()),
      _anchor(anchor),
      _unwritten(new UnwrittenQuestions(context, *this, anchor, this)) {}

// The path is compared in lower case, so a name that already ends in the extension in capitals is
// kept as it is. kExtension itself must be lower case, or no path would match.
QString PresetFlows::withPresetExtension(const QString& path) {
  const QString suffix = QStringLiteral(".") + kExtension;
  return path.toLower().endsWith(suffix) ? path : path + suffix;
}

OverlayHost* PresetFlows::overlay() const { return OverlayHost::of(_anchor); }

void PresetFlows::remember(const QString& path) { _folder.remember(path); }

void PresetFlows::save() {
  OverlayHost* overlay = this->overlay();
  // With the live tuning written there is nothing to choose between. Without an overlay nobody can
  // be asked, and the stored modes are saved.
  if (_written.written() || overlay == nullptr) {
    chooseAndSave(PresetContent::kStoredModes, nullptr);
    return;
  }
  // Mode indices start at 0 and the texts at 1: index 2 is shown as MODE 3.
  const QString n = QString::number(_effect.activeModeIndex() + 1);
  auto* question = new ThreeWayQuestion(
      kChoiceWidth, kChoiceHeight,
      {"The live tuning is not written. Save what plays (in MODE " + n +
           "'s place) or the stored modes only?",
       "当前调音尚未写入。保存正在播放的调音（放在模式" + n + "的位置），还是只保存已存的模式？"},
      {"WHAT PLAYS", "当前调音"}, {"STORED MODES", "已存模式"});
  question->setObjectName("SaveWhatQuestion");
  QPointer<PresetFlows> self(this);
  question->openOn(*overlay, /*dismissible=*/true, [self](const QVariant& r) {
    if (!self) {
      return;
    }
    switch (ThreeWayQuestion::answerOf(r)) {
      case ThreeWayQuestion::Answer::kFirst:
        self->chooseAndSave(PresetContent::kWhatPlays, nullptr);
        break;
      case ThreeWayQuestion::Answer::kSecond:
        self->chooseAndSave(PresetContent::kStoredModes, nullptr);
        break;
      // Dismissing the question saves nothing and opens no file dialog.
      case ThreeWayQuestion::Answer::kCancel:
        break;
    }
  });
}

void PresetFlows::saveWhatPlays(const Done& done) {
  chooseAndSave(PresetContent::kWhatPlays, done);
}

// `done` may be empty. When set, it hears false if the user cancels the dialog or the flows are
// gone by then; otherwise saveAfterAsking() takes it over.
void PresetFlows::chooseAndSave(PresetContent content, const Done& done) {
  QPointer<PresetFlows> self(this);
  _chooser.chooseSaveFile(tr2("Please select an output file:", "请选择输出文件："),
                          _folder.folder(), kExtension, [self, content, done](const QString& path) {
                            if (self && !path.isEmpty()) {
                              // Remembers the folder for the next dialog before the save, so it is
                              // kept even if the save fails.
                              self->remember(path);
                              self->saveAfterAsking(path, content, done);
                            } else if (done) {
                              done(false);
                            }
                          });
}

// Adds the extension and asks before replacing a file the dialog could not have asked about. If
// the user typed "live" and "live" with the extension exists, the question appears; if the dialog
// returned the full name, the save starts at once.
void PresetFlows::saveAfterAsking(const QString& chosen, PresetContent content, const Done& done) {
  const QString path = withPresetExtension(chosen);
  OverlayHost* overlay = this->overlay();
  // A dialog that knows the suffix has asked already; one that did not (some native dialogs)
  // asked about a name without it, if at all.
  if (path == chosen || !QFileInfo::exists(path) || overlay == nullptr) {
    saveTo(path, content, done);
    return;
  }
  const QString name = QFileInfo(path).fileName();
  auto* question =
      new QuestionDialog(kQuestionWidth, kQuestionHeight,
                         {name + " already exists. Replace it?", name + " 已存在。要替换吗？"});
  question->setObjectName("ReplaceFileQuestion");
  QPointer<PresetFlows> self(this);
  question->openOn(*overlay, /*dismissible=*/true,
                   [self, path, content, done](const QVariant& result) {
                     if (self && DialogPanel::isTrue(result)) {
                       self->saveTo(path, content, done);
                     } else if (done) {
                       // A refused or dismissed question counts as not saved.
                       done(false);
                     }
                   });
}

// Passes the save on with a callback that logs the result, shows a toast if there is an overlay,
// and then tells `done`.
void PresetFlows::saveTo(const QString& path, PresetContent content, const Done& done) {
  QPointer<PresetFlows> self(this);
  auto saved = [self, path, done](const Status& status) {
    if (!self) {
      // Once the flows are gone the result is dropped, and `done` is not called either.
      return;
    }
    // Looked up again when the result arrives instead of being captured, since the overlay may
    // have changed since the save began.
    OverlayHost* overlay = self->overlay();
    if (status.ok()) {
      self->_log.info("preset saved: " + path.toStdString());
      QString name = QFileInfo(path).fileName();
      if (overlay != nullptr) {
        overlay->showToast(tr2("Saved " + name, "已保存 " + name));
      }
    } else {
      self->_log.warning("preset not saved to " + path.toStdString() + ": " + status.describe());
      if (overlay != nullptr) {
        overlay->showToast(tr2("Save failed", "保存失败"));
      }
    }
    if (done) {
      done(status.ok());
    }
  };
  _files.save(path.toStdString(), saved, content);
}

// Checks for a busy device, settles the unwritten tuning, lets the user choose a file and starts
// the import. Cancelling the file dialog ends the flow without a notice.
void PresetFlows::import() {
  if (_guard.refusesWhileBusy(_anchor)) {
    return;
  }
  // The question about an unwritten live tuning comes before the file is even chosen.
  QPointer<PresetFlows> self(this);
  _unwritten->beforeReplacingModes([self] {
    if (!self) {
      return;
    }
    self->_chooser.chooseOpenFile(tr2("Please select a preset file:", "请选择预设文件："),
                                  self->_folder.folder(), kExtension, [self](const QString& path) {
                                    if (self && !path.isEmpty()) {
                                      self->remember(path);
                                      self->startImport(path);
                                    }
                                  });
  });
}

// The way in for a path that is already known: the same checks as import(), without the file
// dialog and without remembering the folder.
void PresetFlows::importFile(const QString& path) {
  if (_guard.refusesWhileBusy(_anchor)) {
    return;
  }
  QPointer<PresetFlows> self(this);
  _unwritten->beforeReplacingModes([self, path] {
    if (self) {
      self->startImport(path);
    }
  });
}

// Asks before importing a file the user did not choose in a dialog here. A yes goes through
// importFile(), so the busy check and the unwritten question still follow.
void PresetFlows::offerImport(const QString& path) {
  OverlayHost* overlay = this->overlay();
  if (overlay == nullptr) {
    return;  // nobody to ask: nothing is imported unasked
  }
  std::error_code error;
  // The error_code overload does not throw: a missing file, a folder or an unreadable path gives
  // false and ends in the notice.
  if (!std::filesystem::is_regular_file(pathOf(path), error)) {
    _log.warning("preset not offered from " + path.toStdString() + ": no such file");
    overlay->showToast(notAPresetNotice());
    return;
  }
  const QString name = QFileInfo(path).fileName();
  auto* question = new QuestionDialog(
      kChoiceWidth, kChoiceHeight,
      {"Import " + name + "? All six modes will be replaced; the stored modes are backed up first.",
       "导入 " + name + " 吗？六个模式都将被替换；已存的模式会先备份。"});
  question->setObjectName("OpenedFileQuestion");
  _log.info("preset offered for import: " + path.toStdString());
  question->okButton()->setLabel({"CONTINUE", "继续"});
  QPointer<PresetFlows> self(this);
  question->openOn(*overlay, /*dismissible=*/true, [self, path](const QVariant& r) {
    if (self && DialogPanel::isTrue(r)) {
      self->remember(path);
      self->importFile(path);
    }
  });
}

// Opens the waiting dialog and starts the import with callbacks for its questions and its end.
void PresetFlows::startImport(const QString& path) {
  OverlayHost* overlay = this->overlay();
  // Checked again although the callers did so already, because questions and a file dialog may
  // have passed in between.
  if (overlay == nullptr || _guard.refusesWhileBusy(_anchor)) {
    return;
  }
  QPointer<PresetFlows> self(this);
  // Closed by a click outside while the file is read: the user wants no import at all.
  QPointer<ImportDialog> dialog =
      ImportDialog::openWaiting(*overlay, _transfer, _diagnosticLog, [self](bool done) {
        if (self) {
          self->_import.progressClosed(done);
        }
      });
  // The import asks through these callbacks and waits for the answer function it hands over. If
  // the flows are gone, the question is neither shown nor answered.
  ImportFlow::Run run{.withoutBackup =
                          [self](const ImportFlow::Answer& goOn) {
                            if (self) {
                              self->_guard.askToGoOnWithout(self->_anchor, goOn);
                            }
                          },
                      .slaveMode =
                          [self](const ImportFlow::Answer& yes) {
                            if (self) {
                              self->askAboutSlaveMode(yes);
                            }
                          },
                      .ended =
                          [self, dialog](const ImportOutcome& outcome) {
                            if (self) {
                              self->showImportOutcome(outcome, dialog);
                            }
                          }};
  // A run that does not start is shown as cancelled, which closes the waiting dialog opened above.
  if (!_import.start(path.toStdString(), std::move(run))) {
    showImportOutcome({.kind = ImportOutcome::Kind::kCancelled}, dialog);
  }
}

// Dismissing the dialog counts as no, the same as having no overlay to ask on.
void PresetFlows::askAboutSlaveMode(const std::function<void(bool yes)>& answer) {
  OverlayHost* overlay = this->overlay();
  if (overlay == nullptr) {
    answer(false);  // nobody to ask: no yes
    return;
  }
  // The file would make the processor a Bluetooth slave: the same question as the checkbox's.
  QPointer<PresetFlows> self(this);
  (new SlaveModeDialog())
      ->openOn(*overlay, /*dismissible=*/true, [self, answer](const QVariant& r) {
        if (self) {
          answer(DialogPanel::isTrue(r));
        }
      });
}

// Turns the end of an import into what the user sees. `dialog` may be null by now, so it is tested
// before each use.
void PresetFlows::showImportOutcome(const ImportOutcome& outcome,
                                    const QPointer<ImportDialog>& dialog) {
  OverlayHost* overlay = this->overlay();
  if (overlay == nullptr) {
    return;
  }
  switch (outcome.kind) {
    case ImportOutcome::Kind::kCancelled:
      if (dialog != nullptr) {
        overlay->close(dialog, false);
      }
      break;
    case ImportOutcome::Kind::kNotAPreset:
      // Here the dialog is closed only while it is on top, whereas a cancelled import closes it
      // wherever it lies. The notice appears in either case.
      if (dialog != nullptr && overlay->topDialog() == dialog) {
        overlay->close(dialog, false);
      }
      overlay->showToast(notAPresetNotice());
      break;
    // Only a toast tells how far the import came; the dialog is not closed here.
    case ImportOutcome::Kind::kStoppedShort: {
      const QString k = QString::number(outcome.slicesSent);
      const QString n = QString::number(ImportTransfer::kSliceCount);
      overlay->showToast(tr2("Import stopped after slice " + k + " of " + n,
                             "导入在第" + k + "/" + n + "片后中断"));
      break;
    }
    case ImportOutcome::Kind::kDismissed:
    // Nothing is added for these two outcomes.
    case ImportOutcome::Kind::kFinished:
      break;
  }
}

void PresetFlows::write() {
  OverlayHost* overlay = this->overlay();
  if (overlay == nullptr) {
    return;
  }
  QPointer<PresetFlows> self(this);
  (new WriteDialog(_effect, &_guard))
      ->openOn(*overlay, /*dismissible=*/true, [self](const QVariant& r) {
        // An invalid result means the dialog was closed without a choice, and nothing is stored.
        if (self && r.isValid()) {
          self->_effect.requestStore(r.toInt());
        }
      });
}

// Saves the live tuning into `mode` and requests its storing, after a backup if the mode already
// holds something. `done` must be set, as it is called without a test. It hears true once the
// store has been requested, not once it has finished.
void PresetFlows::writeInto(int mode, const Done& done) {
  // Captures a plain `this`, so it may run only at once or after a check that the flows still
  // exist, as the backup callback makes.
  auto store = [this, mode, done] {
    _effect.saveTo(mode);
    _effect.requestStore(mode);
    done(true);
  };
  // A mode that was never saved holds nothing to back up, so it is written at once.
  if (!_effect.isSaved(mode)) {
    store();
    return;
  }
  QPointer<PresetFlows> self(this);
  // backUpThen() answers in two ways: its callback tells whether to go on, and a false return
  // means the backup was not taken up, which is reported as not written.
  if (!_guard.backUpThen({BackupAction::kWrite, mode}, _anchor, [self, store, done](bool goOn) {
        if (!self) {
          return;
        }
        if (goOn) {
          store();
        } else {
          done(false);
        }
      })) {
    done(false);
  }
}

}  // namespace orlivo

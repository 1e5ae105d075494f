// A whole tuning session in the running application: the real Qt timers, the real plug-in with its
// simulated amplifier keeping its memory in a file, and the real window on the offscreen platform.
// It connects with the password, changes a band gain, a route and a delay, WRITEs the tuning into
// MODE 3, SAVEs a preset into a folder with Chinese and accented letters in its name, restores the
// amplifier's factory configuration and IMPORTs the preset again. The amplifier's six stored modes
// must then equal the file's, field by field, and the automatic backups made before the reset and
// the import hold what each replaced. The file dialogs are answered by the session; everything else
// goes through the window's own controls, except the route, which goes through the model the
// input/output page calls.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/device/device.h"
#include "app/model/equalizer.h"
#include "app/model/mix.h"
#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/platform/native_text.h"
#include "app/platform/task_runner.h"
#include "app/presets/backup_store.h"
#include "app/presets/file_bytes.h"
#include "app/presets/preset_codec.h"
#include "app/presets/tuning_journal.h"
#include "app/store/data_center.h"
#include "app/ui/about/about_page.h"
#include "app/ui/about/reset_dialog.h"
#include "app/ui/application.h"
#include "app/ui/connection/connection_control.h"
#include "app/ui/connection/device_dialog.h"
#include "app/ui/connection/device_row.h"
#include "app/ui/connection/import_dialog.h"
#include "app/ui/connection/init_dialog.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/gain_box.h"
#include "app/ui/controls/highlight_button.h"
#include "app/ui/controls/password_field.h"
#include "app/ui/controls/question_dialog.h"
#include "app/ui/controls/three_way_question.h"
#include "app/ui/controls/tuning_digit_box.h"
#include "app/ui/delay/delay_phase_page.h"
#include "app/ui/equalizer/band_box_rows.h"
#include "app/ui/equalizer/equalizer_page.h"
#include "app/ui/home/file_buttons.h"
#include "app/ui/home/file_chooser.h"
#include "app/ui/home/source_mode_write.h"
#include "app/ui/home/write_dialog.h"
#include "app/ui/my_home_page.h"
#include "app/ui/overlay_host.h"
#include "app/ui/toast.h"
#include "app/ui/veltrane_app.h"
#include "plugins/bluetoothle/bluetoothle_plugin.h"
#include "simulator/processor_memory_file.h"
#include "tests/support/the.h"

namespace {

using orlivo::DataCenter;
using orlivo::Device;
using orlivo::ModeModel;

// Generous: a loaded machine stretches real time many times over. A passing run never waits this
// long.
constexpr int kStepTimeoutMs = 90000;

// The edits of the session: band 5 of output 1 at +6.5 dB, high-level input 3 to output 6 at 40 %,
// output 4 delayed by 7.50 ms, all written into MODE 3 (index 2).
constexpr int kGainOutput = 0;
constexpr int kGainBand = 4;
constexpr double kGainDb = 6.5;
constexpr int kRouteInput = 2;
constexpr int kRouteOutput = 5;
constexpr int kRoutePercent = 40;
constexpr int kDelayOutput = 3;
constexpr int kWrittenMode = 2;

// Answers every file dialog with one path.
class AnsweringChooser : public orlivo::FileChooser {
 public:
  void chooseSaveFile(const QString& /*title*/, const QString& /*folder*/,
                      const QString& /*extension*/, Done done) override {
    done(answer);
  }
  void chooseOpenFile(const QString& /*title*/, const QString& /*folder*/,
                      const QString& /*extension*/, Done done) override {
    done(answer);
  }
  QString answer;
};

bool report(const std::string& step, bool ok) {
  std::cerr << (ok ? "reached: " : "NOT reached: ") << step << "\n";
  return ok;
}

// Runs the event loop until `reached` holds or the step times out.
bool waitFor(const std::string& step, const std::function<bool()>& reached) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (reached()) {
      loop.quit();
    }
  });
  poll.start(5);
  QTimer::singleShot(kStepTimeoutMs, &loop, &QEventLoop::quit);
  if (!reached()) {
    loop.exec();
  }
  return report(step, reached());
}

void click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The amplifier's memory as it keeps it in its file; false while the file cannot be read.
bool amplifierMemory(const std::string& path, DataCenter& memory) {
  std::uint32_t password = 0;
  return orlivo::ProcessorMemoryFile::load(path, memory, password).ok();
}

// The names of the fields in which two modes differ.
std::vector<std::string> differences(const ModeModel& a, const ModeModel& b) {
  std::vector<std::string> out;
  auto field = [&out](const char* name, bool same) {
    if (!same) {
      out.emplace_back(name);
    }
  };
  field("outputVolumes", a.outputVolumes == b.outputVolumes);
  field("delays", a.delays == b.delays);
  field("phases", a.phases == b.phases);
  field("eqBands", a.eqBands == b.eqBands);
  field("crossOvers", a.crossOvers == b.crossOvers);
  field("reserved", a.reserved == b.reserved);
  field("masterVolume", a.masterVolume == b.masterVolume);
  field("highLevelRoutes", a.highLevelRoutes == b.highLevelRoutes);
  field("highLevelInputs", a.highLevelInputs == b.highLevelInputs);
  field("lowLevelRoutes", a.lowLevelRoutes == b.lowLevelRoutes);
  field("lowLevelInputs", a.lowLevelInputs == b.lowLevelInputs);
  field("digitalRoutes", a.digitalRoutes == b.digitalRoutes);
  field("digitalInputs", a.digitalInputs == b.digitalInputs);
  field("mixSources", a.mixSources == b.mixSources);
  field("mixRoutes", a.mixRoutes == b.mixRoutes);
  field("mixInputs", a.mixInputs == b.mixInputs);
  field("noiseGates", a.noiseGates == b.noiseGates);
  field("frequencyMix", a.frequencyMix == b.frequencyMix);
  return out;
}

// Every stored mode of the amplifier equals the preset's, field by field; prints what differs.
bool modesEqual(const DataCenter& amplifier, const DataCenter& preset, bool print) {
  bool equal = true;
  for (int m = 0; m < orlivo::kModeCount; ++m) {
    std::vector<std::string> fields = differences(amplifier.modes[m], preset.modes[m]);
    if (!fields.empty() && print) {
      std::cerr << "mode " << m + 1 << " differs in:";
      for (const std::string& f : fields) {
        std::cerr << " " << f;
      }
      std::cerr << "\n";
    }
    equal = equal && fields.empty();
  }
  return equal;
}

class Session {
 public:
  // `answer` is the path the save dialog is answered with, without the extension, as a user may
  // type it; the preset is written beside it with ".tuner" appended.
  Session(orlivo::VeltraneApp& view, AnsweringChooser& chooser, const QString& answer,
          std::string state, const orlivo::BackupStore& backups)
      : _backups(backups),
        _view(view),
        _home(*view.homePage()),
        _chooser(chooser),
        _answer(answer),
        _preset(answer + ".tuner"),
        _state(std::move(state)) {}

  bool run() {
    return connect() && edit() && write() && save() && restoreFactory() && import() && compare() &&
           backups();
  }

 private:
  orlivo::OverlayHost& overlay() const { return *_view.overlay(); }
  template <class T>
  T* top() const {
    return qobject_cast<T*>(overlay().topDialog());
  }
  // Says OK to the question named `name` when it is the one asked (the working copy may differ
  // from its stored mode here, and a mode may hold a tuning).
  void confirm(const char* name) {
    auto* question = top<orlivo::QuestionDialog>();
    if (question != nullptr && question->objectName() == name) {
      click(question->okButton());
    }
  }

  bool connect() {
    auto* control = _view.findChild<orlivo::ConnectionControl*>();
    if (!waitFor("CONNECT enabled", [&] { return control->connectButton()->isEnabled(); })) {
      return false;
    }
    click(control->connectButton());
    orlivo::DeviceDialog* list = nullptr;
    if (!waitFor("DSP Simulator listed", [&] {
          list = top<orlivo::DeviceDialog>();
          return list != nullptr && list->row(0) != nullptr;
        })) {
      return false;
    }
    click(list->row(0));
    if (!waitFor("password asked", [&] { return list->passwordShown(); })) {
      return false;
    }
    QTest::keyClicks(list->passwordField(), "123456");
    return waitFor("initialised", [] { return orlivo::the<orlivo::Device>().initialized(); }) &&
           waitFor("dialogs closed", [&] { return overlay().dialogCount() == 0; });
  }

  // Types `text` into a value box's field and commits it by clicking the field `next`.
  static void typeInto(orlivo::NumericBox* box, const QString& text, orlivo::NumericBox* next) {
    QTest::mouseClick(box->field(), Qt::LeftButton);
    QTest::keyClick(box->field(), Qt::Key_Backspace);
    QTest::keyClicks(box->field(), text);
    QTest::mouseClick(next->field(), Qt::LeftButton);
  }

  bool edit() {
    _home.setCurrentPage(orlivo::MyHomePage::kEqualizer);
    auto* equalizer =
        qobject_cast<orlivo::EqualizerPage*>(_home.page(orlivo::MyHomePage::kEqualizer));
    if (!report("equalizer page shows output 1",
                orlivo::the<orlivo::Equalizer>().currentChannel() == kGainOutput)) {
      return false;
    }
    typeInto(equalizer->bandBoxes()->gainBox(kGainBand), QString::number(kGainDb),
             equalizer->bandBoxes()->gainBox(kGainBand + 1));
    orlivo::the<orlivo::Mix>().setPercentage(0, kRouteInput, kRouteOutput, kRoutePercent);
    _home.setCurrentPage(orlivo::MyHomePage::kDelayPhase);
    auto* page = qobject_cast<orlivo::DelayPhasePage*>(_home.page(orlivo::MyHomePage::kDelayPhase));
    typeInto(page->delayBox(kDelayOutput), "7.5", page->delayBox(kDelayOutput + 1));
    const ModeModel& working = orlivo::the<orlivo::DataCenter>().activeMode;
    return report("delay typed on the page", page->delayBox(kDelayOutput)->text() == "7.50" &&
                                                 working.delays[kDelayOutput] == 375) &&
           report("gain typed on the equalizer page and route set",
                  working.eqBands[kGainOutput][kGainBand].gain == 650 &&
                      working.highLevelRoutes[kRouteInput][kRouteOutput] == kRoutePercent);
  }

  bool write() {
    click(_view.findChild<orlivo::SourceModeWrite*>()->writeButton());
    auto* dialog = top<orlivo::WriteDialog>();
    if (!report("WRITE dialog open", dialog != nullptr)) {
      return false;
    }
    click(dialog->modeButton(kWrittenMode));
    // A mode that already holds a tuning is asked about and backed up first.
    confirm("OverwriteModeQuestion");
    if (!waitFor("WRITE dialog closed", [&] { return overlay().dialogCount() == 0; })) {
      return false;
    }
    const ModeModel written = orlivo::the<orlivo::DataCenter>().modes[kWrittenMode];
    DataCenter memory;
    return waitFor("the amplifier stored the tuning as MODE 3", [&] {
      return amplifierMemory(_state, memory) && memory.modes[kWrittenMode] == written;
    });
  }

  bool save() {
    _chooser.answer = _answer;
    click(_view.findChild<orlivo::FileButtons*>()->saveButton());
    // MODE 1 still plays the edits written into MODE 3: SAVE asks what to save.
    if (auto* what = top<orlivo::ThreeWayQuestion>()) {
      click(what->secondButton());  // the stored modes only
    }
    if (!waitFor("preset saved", [&] {
          return overlay().toast()->text() == "Saved " + QFileInfo(_preset).fileName();
        })) {
      return false;
    }
    orlivo::FileBytes file = orlivo::readWholeFile(_preset.toStdString());
    DataCenter saved;
    return report(
        "the preset holds the written mode",
        file.status.ok() && orlivo::PresetCodec::decode(file.bytes, saved).ok() &&
            saved.modes[kWrittenMode].delays[kDelayOutput] == 375 &&
            saved.modes[kWrittenMode].eqBands[kGainOutput][kGainBand].gain == 650 &&
            saved.modes[kWrittenMode].highLevelRoutes[kRouteInput][kRouteOutput] == kRoutePercent);
  }

  bool restoreFactory() {
    _home.setCurrentPage(orlivo::MyHomePage::kAbout);
    auto* about = qobject_cast<orlivo::AboutPage*>(_home.page(orlivo::MyHomePage::kAbout));
    click(about->resetButton());
    confirm("UnwrittenReplaceQuestion");
    auto* confirm = top<orlivo::ResetDialog>();
    if (!report("reset dialog open", confirm != nullptr)) {
      return false;
    }
    click(confirm->okButton());
    // The reset follows the backup of the modes it replaces.
    if (!waitFor("initialisation dialog open",
                 [&] { return top<orlivo::InitDialog>() != nullptr; })) {
      return false;
    }
    DataCenter memory;
    return waitFor("amplifier back to factory",
                   [&] {
                     return amplifierMemory(_state, memory) &&
                            memory.modes[kWrittenMode].delays[kDelayOutput] == 0 &&
                            memory.modes[kWrittenMode].eqBands[kGainOutput][kGainBand].gain == 0;
                   }) &&
           waitFor("parameters read again", [&] {
             return overlay().dialogCount() == 0 &&
                    orlivo::the<orlivo::DataCenter>().modes[kWrittenMode].delays[kDelayOutput] == 0;
           });
  }

  bool import() {
    _chooser.answer = _preset;
    click(_view.findChild<orlivo::FileButtons*>()->importButton());
    confirm("UnwrittenReplaceQuestion");
    if (!report("import dialog open", top<orlivo::ImportDialog>() != nullptr)) {
      return false;
    }
    return waitFor("import finished", [&] { return overlay().dialogCount() == 0; }) &&
           report("no failure notice", overlay().toast()->text() != "Not a valid preset file");
  }

  bool compare() {
    orlivo::FileBytes file = orlivo::readWholeFile(_preset.toStdString());
    DataCenter preset;
    if (!report("preset read",
                file.status.ok() && orlivo::PresetCodec::decode(file.bytes, preset).ok())) {
      return false;
    }
    DataCenter memory;
    bool equal = waitFor("the amplifier's six modes equal the file's", [&] {
      return amplifierMemory(_state, memory) && modesEqual(memory, preset, false);
    });
    if (!equal) {
      modesEqual(memory, preset, true);
    }
    return equal &&
           report(
               "the page shows the imported delay",
               orlivo::the<orlivo::DataCenter>().modes[kWrittenMode].delays[kDelayOutput] == 375);
  }

  // The factory reset left a backup holding the tuning written into MODE 3; the import, made
  // after it, one holding the factory tuning the amplifier had then.
  bool backups() {
    std::vector<orlivo::BackupEntry> entries = _backups.list();
    auto modeThreeDelay = [&](orlivo::BackupAction action) {
      for (const orlivo::BackupEntry& entry : entries) {
        DataCenter held;
        orlivo::FileBytes file = orlivo::readWholeFile(entry.path.string());
        if (entry.reason.action == action && file.status.ok() &&
            orlivo::PresetCodec::decode(file.bytes, held).ok()) {
          return held.modes[kWrittenMode].delays[kDelayOutput];
        }
      }
      return -1;
    };
    return report("newest backup made before the import",
                  !entries.empty() &&
                      entries.front().reason.action == orlivo::BackupAction::kImport) &&
           report("the reset's backup holds the written tuning",
                  modeThreeDelay(orlivo::BackupAction::kFactoryReset) == 375) &&
           report("the import's backup holds the factory tuning",
                  modeThreeDelay(orlivo::BackupAction::kImport) == 0);
  }

  const orlivo::BackupStore& _backups;
  orlivo::VeltraneApp& _view;
  orlivo::MyHomePage& _home;
  AnsweringChooser& _chooser;
  QString _answer;
  QString _preset;
  std::string _state;
};

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir folder;
  if (!folder.isValid()) {
    return 2;
  }
  std::string state = QDir(folder.path()).filePath("amplifier.mem").toStdString();
  // The preset goes to a folder whose name no single code page holds: on Windows every path must
  // reach the system as UTF-16.
  const QString presets = QDir(folder.path()).filePath(QStringLiteral("预设 Ölçü"));
  if (!QDir().mkpath(presets)) {
    return 2;
  }
  QString answer = QDir(presets).filePath("session");
  std::vector<std::string> arguments = {"--simulator", "--simulator-state", state, "--lang", "en"};
  orlivo::Application app(argc, argv, arguments);
  orlivo::the<orlivo::Log>().startCapture();
  auto& chooser = app.context().emplace<orlivo::FileChooser, AnsweringChooser>();
  // Backups go to the session's folder, not to the user's application data.
  auto& backups = app.context().emplace<orlivo::BackupStore>(
      orlivo::pathFromUtf8(QDir(folder.path()).filePath("backups").toStdString()));
  // And so does the journal of the live tuning.
  orlivo::AppContext& context = app.context();
  context.emplace<orlivo::TuningJournal>(
      orlivo::pathFromUtf8(QDir(folder.path()).filePath("journal").toStdString()),
      context.get<DataCenter>(), orlivo::the<orlivo::Scheduler>(),
      orlivo::the<orlivo::TaskRunner>(), orlivo::the<orlivo::Clock>(), orlivo::the<orlivo::Log>());
  auto* view = qobject_cast<orlivo::VeltraneApp*>(app.createView());
  if (view == nullptr) {
    return 2;
  }
  app.registerPlugin("BluetoothlePlugin", &BluetoothlePluginRegisterWithRegistrar);
  // A run that is asked to leaves a copy of the preset it saved, for tests that go on with a real
  // file (the Windows installer's test opens it through the file association).
  const QString keepPreset = qEnvironmentVariable("ORLIVO_SESSION_KEEP_PRESET");
  QTimer::singleShot(0, [view, &chooser, answer, state, &backups, keepPreset] {
    Session session(*view, chooser, answer, state, backups);
    bool ok = session.run();
    if (ok && !keepPreset.isEmpty()) {
      QFile::remove(keepPreset);
      ok = QFile::copy(answer + ".tuner", keepPreset);
    }
    QApplication::exit(ok ? 0 : 1);
  });
  return app.run();
}

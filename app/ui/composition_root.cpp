/*
 * Fills the application context in six passes, each asking it for one object after another, so
 * that what a later pass builds on is already there. Most objects are requested by type alone. The
 * exceptions are the device link, requested by its interface together with a concrete class, and
 * the backup store and tuning journal, which need folder paths and are therefore built by hand
 * unless already present. The context carries everything between passes: none of them returns a
 * value or keeps state of its own.
 */
#include "app/ui/composition_root.h"

#include "app/ble/ble_device_link.h"
#include "app/device/bluetooth.h"
#include "app/device/device.h"
#include "app/filters/response_state.h"
#include "app/measure/measurement_overlays.h"
#include "app/model/bass.h"
#include "app/model/channel_copy.h"
#include "app/model/cross_over.h"
#include "app/model/delay.h"
#include "app/model/edit_history.h"
#include "app/model/effect.h"
#include "app/model/equalizer.h"
#include "app/model/frequency_mix.h"
#include "app/model/import_flow.h"
#include "app/model/import_transfer.h"
#include "app/model/mix.h"
#include "app/model/mute.h"
#include "app/model/noise.h"
#include "app/model/phase.h"
#include "app/model/source.h"
#include "app/model/suggested_equalizer.h"
#include "app/model/time_alignment.h"
#include "app/model/tuning_changes.h"
#include "app/model/volume.h"
#include "app/model/written_state.h"
#include "app/platform/app_context.h"
#include "app/platform/channel_messenger.h"
#include "app/platform/clock.h"
#include "app/platform/device_link.h"
#include "app/platform/log.h"
#include "app/platform/task_runner.h"
#include "app/presets/backup_store.h"
#include "app/presets/backup_writer.h"
#include "app/presets/preset_files.h"
#include "app/presets/tuning_journal.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/store/edit_hooks.h"
#include "app/ui/active_language.h"
#include "app/ui/backups/backup_guard.h"
#include "app/ui/bilingual.h"
#include "app/ui/connection/chosen_device.h"
#include "app/ui/home/qt_file_chooser.h"
#include "app/ui/locale_setting.h"

namespace orlivo {

namespace {

// Comes first because later passes hand these on: the tuning journal, for one, is given the
// scheduler, task runner, clock and log obtained here.
void composePlatform(AppContext& context) {
  context.get<Log>();
  context.get<Scheduler>();
  context.get<Clock>();
  context.get<TaskRunner>();
  context.get<ChannelMessenger>();
  context.get<CurrentTransport>();
}

void composeStoreAndProtocol(AppContext& context) {
  context.get<DataCenter>();
  context.get<DeviceState>();
  context.get<BroadcastReceiver>();
  context.get<EditHooks>();
  context.get<MessageCenter>();
}

// The link is requested by interface here, ahead of screens that later ask for plain DeviceLink,
// such as the connection control, so the choice of class stays in one place.
void composeLinkAndDevice(AppContext& context) {
  // The link listens to the plug-in from here on, so no event of it is missed.
  context.getOr<DeviceLink, BleDeviceLink>();
  context.get<Device>();
  context.get<Bluetooth>();
}

// In the order the device refresh notifies them, then what works across them.
void composeModels(AppContext& context) {
  context.get<PendingEdits>();
  context.get<ModelServices>();
  context.get<Source>();
  context.get<Effect>();
  context.get<Volume>();
  context.get<Bass>();
  context.get<Mix>();
  context.get<Delay>();
  context.get<Phase>();
  context.get<Mute>();
  context.get<CrossOver>();
  context.get<Equalizer>();
  context.get<Noise>();
  context.get<FrequencyMix>();
  context.get<EditHistory>();
  context.get<TuningChanges>();
  context.get<WrittenState>();
  context.get<ImportTransfer>();
  context.get<ChannelCopy>();
  context.get<SeatDistances>();
  context.get<ResponseState>();
  context.get<MeasurementOverlays>();
  context.get<SuggestedEqualizer>();
}

void composeFiles(AppContext& context) {
  context.get<PresetFiles>();
  if (!context.has<BackupStore>()) {
    context.emplace<BackupStore>(BackupGuard::defaultFolder());
  }
  // Checked before building, so a journal placed in the context beforehand, with its own folder,
  // is kept. The other arguments come from the context, and the platform and store passes have
  // already requested each of them.
  if (!context.has<TuningJournal>()) {
    context.emplace<TuningJournal>(BackupGuard::dataFolder("journal"), context.get<DataCenter>(),
                                   context.get<Scheduler>(), context.get<TaskRunner>(),
                                   context.get<Clock>(), context.get<Log>());
  }
  context.get<BackupWriter>();
  context.get<BackupGuard>();
  context.get<ImportFlow>();
}

void composeScreens(AppContext& context) {
  context.get<LocaleSetting>();
  context.get<ActiveLanguage>();
  context.get<TextLanguage>();
  // Starts with an empty id and name; the device list fills it in on a tap. The connection control
  // takes its reference from the context, so both work on the same object.
  context.get<ChosenDevice>();
  context.get<FileChooser>();
}

}  // namespace

void composeApplication(AppContext& context) {
  composePlatform(context);
  composeStoreAndProtocol(context);
  composeLinkAndDevice(context);
  composeModels(context);
  composeFiles(context);
  composeScreens(context);
}

}  // namespace orlivo

/*
 * Tracks the connection to the processor and gives the screens one place to read and change its
 * names, buttons and settings. Stages arriving on the bus drive it: link up marks it connected,
 * ready indications send the parameter request, and the initialised stage refreshes every joined
 * model. The values themselves live in the shared stores, not here. Renaming, switching a reserve
 * button and setting the Bluetooth role write the store first, then notify listeners, then send
 * the message.
 */
#include "app/device/device.h"

#include <cstdio>

#include "app/platform/utf8.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/device_replies.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/store/edit_hooks.h"

namespace orlivo {

namespace {

// These values also go into RenameMessage, so they cannot be renumbered for this class alone.
constexpr int kInputKind = 0;
constexpr int kOutputKind = 1;
constexpr int kWarrantyMonths = 18;

// Days since 1970-01-01 of a proleptic Gregorian date; day and month may lie outside their
// usual range, which rolls over (H. Hinnant's days_from_civil).
long daysFromCivil(long year, long month, long day) {
  // Years run from March here, so January and February belong to the year before and a leap day
  // falls at the very end.
  year -= month <= 2 ? 1 : 0;
  // Shifts negative years before dividing, because integer division rounds toward zero and the era
  // must round down.
  long era = (year >= 0 ? year : year - 399) / 400;
  long yoe = year - era * 400;
  long mp = (month + 9) % 12;
  // Days from 1 March to the start of month mp: for April, mp is 1 and (153 + 2) / 5 gives 31.
  long doy = (153 * mp + 2) / 5;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The day is added last, outside the month arithmetic, which is what lets a day past the month's
  // end roll over.
  return era * 146097 + doe - 719468 + (day - 1);
}

// The calendar date of a day count from daysFromCivil (H. Hinnant's civil_from_days).
LocalDateTime civilFromDays(long days) {
  // Moves day 0 from 1 January 1970 to 1 March of year 0, the start of an era, undoing the shift
  // in daysFromCivil.
  days += 719468;
  long era = (days >= 0 ? days : days - 146096) / 146097;
  long doe = days - era * 146097;
  // Takes the leap days out before dividing by 365; without that, late days of an era would land
  // in the following year.
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  LocalDateTime date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so their calendar year is one higher.
  date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

}  // namespace

Device::Device(MessageCenter& messages, BroadcastReceiver& bus, DataCenter& store,
               DeviceState& deviceState, EditHooks& editHooks, const Clock& clock)
    : _messages(messages),
      _bus(bus),
      _store(store),
      _deviceState(deviceState),
      _editHooks(editHooks),
      _clock(clock) {
  _messages.setInitProgressHandler(
      [this](int total, int received) { onDumpBytesReceived(total, received); });
  _messages.setLostFrameHandler(
      [this](const MessageCenter::LostFrame& lost) { onFrameLost(lost); });
  _connectionTopic =
      _bus.listen(topics::kConnection, [this](int value) { onConnectionTopic(value); });
}

Device::~Device() {
  // Both handlers capture this object, so the message center must not keep them once it is gone.
  _messages.setInitProgressHandler(nullptr);
  _messages.setLostFrameHandler(nullptr);
}

// Stages without a case, and values that match no stage, change nothing.
void Device::onConnectionTopic(int value) {
  switch (static_cast<ConnectionStage>(value)) {
    case ConnectionStage::kDown:
      disconnect();
      break;
    case ConnectionStage::kLinkUp:
      connect();
      break;
    case ConnectionStage::kIndicationsReady:
      requestParameters();
      break;
    case ConnectionStage::kInitialised:
      init();
      break;
    default:
      break;
  }
}

void Device::setInitProgressFraction(double fraction) {
  _initProgress = fraction;
  _initProgressChanges.notify();
}

void Device::onDumpBytesReceived(int totalBytes, int receivedBytes) {
  // A total of 0 gives progress 0 instead of a division by zero; 512 of 2048 bytes gives 0.25.
  _initProgress = totalBytes > 0 ? static_cast<double>(receivedBytes) / totalBytes : 0.0;
  _initProgressChanges.notify();
  // Comes after the progress notification, so progress listeners have seen the full value before
  // the end is announced.
  if (receivedBytes == totalBytes) {
    _bus.publish(topics::kInitFinished);
  }
}

void Device::onFrameLost(const MessageCenter::LostFrame& lost) {
  // Nothing asks the processor for its description alone (a new request would ask for the
  // password again), so the loss is told rather than retried.
  if (lost.startByte != kDeviceStartByte || lost.code != DeviceMessage().code()) {
    return;
  }
  // Stays set through a disconnect; the next connect clears it.
  _descriptionLost = true;
  _descriptionLosses.notify();
}

// Being connected does not yet mean initialised: that flag waits for its own stage, after the
// parameters were requested.
void Device::connect() {
  _connected = true;
  _descriptionLost = false;
  notify();
}

// Only the two flags fall; the names and settings in the stores stay readable while offline.
void Device::disconnect() {
  _connected = false;
  _initialized = false;
  notify();
}

void Device::requestParameters() { _messages.sendMessage(InitMessage()); }

void Device::init() {
  _initialized = true;
  refresh();
}

const std::string& Device::model() const { return _deviceState.model; }
const std::string& Device::firmware() const { return _deviceState.firmware; }
int Device::protocolVersion() const { return _deviceState.protocolVersion; }
const std::optional<LocalDateTime>& Device::activationTime() const {
  return _deviceState.activationTime;
}
bool Device::routingEditable() const { return _deviceState.routingEditable; }
bool Device::channelsLinked() const { return _deviceState.channelsLinked; }

std::string Device::activationDate() const {
  const std::optional<LocalDateTime>& at = activationTime();
  if (!at) {
    return "0000-00-00";
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", at->year, at->month, at->day);
  return text;
}

bool Device::expired() const {
  const std::optional<LocalDateTime>& at = activationTime();
  if (!at) {
    // Without an activation time there is no end date to compare with, so the device does not
    // count as expired.
    return false;
  }
  // The same day of the month 18 months later; a day beyond that month's end rolls over.
  long k = 12L * at->year + at->month + kWarrantyMonths;
  long year = k / 12;
  long month = k % 12;
  // A remainder of 0 stands for December of the year before. June 2023 plus 18 months gives k =
  // 24300, so year 2025 and month 0, which becomes December 2024.
  if (month == 0) {
    month = 12;
    year -= 1;
  }
  long warrantyEnd = daysFromCivil(year, month, at->day);
  // The day after the end, so the whole last day still counts. Activated on 31 August 2023, the
  // end is 31 February 2025, which rolls over to 3 March, and this is 4 March.
  LocalDateTime lastMoment = civilFromDays(warrantyEnd + 1);
  return _clock.now() > lastMoment;
}

// Two indexes share a number, even ones left and odd ones right: 0 is 1L, 1 is 1R, 5 is 3R.
std::string Device::defaultLabel(int index) {
  return std::to_string(index / 2 + 1) + (index % 2 == 0 ? "L" : "R");
}

std::string Device::inputName(int index) const {
  const std::string& custom = customInputName(index);
  return custom.empty() ? defaultLabel(index) : custom;
}

std::string Device::outputName(int index) const {
  const std::string& custom = customOutputName(index);
  return custom.empty() ? defaultLabel(index) : custom;
}

const std::string& Device::customInputName(int index) const { return _store.inputNames.at(index); }

const std::string& Device::customOutputName(int index) const {
  return _store.outputNames.at(index);
}

bool Device::setInputName(int index, const std::string& text) {
  return rename(kInputKind, index, text);
}

bool Device::setOutputName(int index, const std::string& text) {
  return rename(kOutputKind, index, text);
}

bool Device::rename(int kind, int index, const std::string& text) {
  std::string name = trimmed(text);
  if (name.empty()) {
    // A name of blanks only is refused before anything is stored or sent, so a rename cannot bring
    // back the default label.
    return false;
  }
  // Called before the store changes, while the old name can still be read there.
  _editHooks.willEdit(
      {.kind = kind == kInputKind ? EditKind::kInputName : EditKind::kOutputName, .index = index},
      EditPhase::kSingle);
  DataCenter& store = _store;
  (kind == kInputKind ? store.inputNames : store.outputNames).at(index) = name;
  notify();
  // The message is given only the kind and index, not the text, so the new name must already be in
  // the store.
  _messages.sendMessage(RenameMessage(kind, index));
  return true;
}

std::optional<std::string> Device::reserveButtonName(int index) const {
  const std::string& name = _store.reserveButtons.at(index);
  if (name.empty()) {
    return std::nullopt;
  }
  return name;
}

// A button counts as enabled when it has a name, the same test by which reserveButtonName returns
// one.
bool Device::reserveButtonEnabled(int index) const {
  return !_store.reserveButtons.at(index).empty();
}

bool Device::reserveButtonChecked(int index) const { return _store.reserveFlags.at(index); }

// Changes the store and the screens but sends nothing; switchReserveButton is the call that also
// tells the processor.
void Device::setReserveButtonChecked(int index, bool checked) {
  _store.reserveFlags.at(index) = checked;
  notify();
}

void Device::switchReserveButton(int index, bool checked) {
  setReserveButtonChecked(index, checked);
  _messages.sendMessage(ReserveMessage(index, checked));
}

void Device::authenticate(std::uint32_t password) {
  _messages.sendMessage(AuthenticateMessage(password));
}

void Device::changePassword(std::uint32_t password) {
  _messages.sendMessage(PasswordMessage(password));
}

// Resets both sides, the processor by message and the local store directly. Every model may show
// store values, so the full refresh is needed rather than a plain notify.
void Device::factoryReset() {
  _messages.sendMessage(ResetMessage());
  _store.reset();
  refresh();
}

bool Device::bluetoothSlave() const { return _store.bluetoothSlave; }

void Device::setBluetoothSlave(bool on) {
  _editHooks.willEdit({.kind = EditKind::kBluetoothSlave}, EditPhase::kSingle);
  _store.bluetoothSlave = on;
  notify();
  _messages.sendMessage(BluetoothSlaveMessage());
}

void Device::joinRefresh(Observable& model, RefreshOrder order) {
  auto at = _refreshMembers.begin();
  // Passing over equal orders keeps members of the same order in the sequence they joined.
  while (at != _refreshMembers.end() && at->order <= order) {
    ++at;
  }
  // Only the address is kept, so the model must stay alive for as long as refresh can run.
  _refreshMembers.insert(at, Member{order, &model});
}

// This object's own listeners hear first, then the members from the lowest order to the highest.
void Device::refresh() {
  notify();
  for (const Member& member : _refreshMembers) {
    member.model->notify();
  }
}

}  // namespace orlivo

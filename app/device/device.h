#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/observable.h"
#include "app/platform/subscription.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "app/store/edit_hooks.h"

namespace orlivo {

// Position of a model in the refresh order: a device refresh notifies the device first, then the
// feature models in this order, so every page redraws from the store.
enum class RefreshOrder {
  kDevice,
  kSource,
  kEffect,
  kVolume,
  kDelay,
  kMute,
  kBass,
  kPhase,
  kMix,
  kEqualizer,
  kCrossOver,
  kNoise,
};

// The connected processor: link and initialisation state, the progress of its parameter dump,
// what it reported about itself, and the device-wide names and switches the settings and routing
// pages edit. What the processor reported lives in DeviceState and the names and switches in
// DataCenter, so the protocol layer can write them without knowing this class.
class Device : public Observable {
 public:
  // Creating the device hooks it to the dump progress of `messages` and subscribes it to
  // "quill-topic-connection" on `bus` for its life; it reads and writes the names and switches
  // in `store`, shows what `deviceState` holds, announces its edits to `editHooks` and tells
  // expiry by `clock`. All must outlive the device.
  using Collaborators = orlivo::Collaborators<MessageCenter, BroadcastReceiver, DataCenter,
                                              DeviceState, EditHooks, Clock>;
  Device(MessageCenter& messages, BroadcastReceiver& bus, DataCenter& store,
         DeviceState& deviceState, EditHooks& editHooks, const Clock& clock);
  ~Device() override;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  bool connected() const { return _connected; }
  bool initialized() const { return _initialized; }
  // Fraction 0..1 of the parameter dump received.
  double initProgress() const { return _initProgress; }
  // Notifies when initProgress changes. The progress moves on every chunk of a dump (about a
  // thousand times), so it has listeners of its own: the device's listeners, which redraw whole
  // pages, hear only changes of what they show.
  Observable& initProgressChanges() { return _initProgressChanges; }
  // Sets the progress fraction 0..1 directly, and only that (the initialisation dialog resets it
  // to 0 when it opens); notifies initProgressChanges.
  void setInitProgressFraction(double fraction);
  // The message center's report on the dump: receivedBytes of totalBytes. Sets the progress,
  // notifies initProgressChanges, and publishes "init finished" once all bytes are in.
  void onDumpBytesReceived(int totalBytes, int receivedBytes);

  // The processor's self-description (model, firmware) of this connection was cut or spoiled
  // on the way, so model() and firmware() do not describe it; cleared when the link comes up.
  bool descriptionLost() const { return _descriptionLost; }
  // Notifies each time a self-description is lost, so the user can be told once.
  Observable& descriptionLosses() { return _descriptionLosses; }

  // The link is up: connected; notifies.
  void connect();
  // The link went down: neither connected nor initialised; a partial frame is dropped; notifies.
  void disconnect();
  // The parameter dump was applied: initialised; refreshes every model.
  void init();
  // Asks the processor for its parameters (the initialisation message); its dump follows.
  void requestParameters();

  // What the processor reported (empty texts until it has described itself).
  const std::string& model() const;
  const std::string& firmware() const;
  int protocolVersion() const;
  const std::optional<LocalDateTime>& activationTime() const;
  bool routingEditable() const;
  bool channelsLinked() const;
  // "YYYY-MM-DD", or "0000-00-00" when the processor is not activated.
  std::string activationDate() const;
  // True once the warranty (18 months from activation, plus one day) has run out by the
  // context's clock; false when not activated.
  bool expired() const;

  // Default label of channel index 0..15: "1L", "1R", ..., "8R".
  static std::string defaultLabel(int index);
  // The custom name of input/output 0..15 if set, else its default label.
  std::string inputName(int index) const;
  std::string outputName(int index) const;
  // The custom name as stored; empty when none was set.
  const std::string& customInputName(int index) const;
  const std::string& customOutputName(int index) const;
  // Stores the trimmed name, notifies and sends it to the processor; an empty or blank name is
  // ignored (a custom name cannot be cleared back to the default this way). True when stored.
  bool setInputName(int index, const std::string& text);
  bool setOutputName(int index, const std::string& text);

  // Name of reserve button 0..2, or none when the processor gave it no name.
  std::optional<std::string> reserveButtonName(int index) const;
  // A reserve button can be used only when the processor named it.
  bool reserveButtonEnabled(int index) const;
  bool reserveButtonChecked(int index) const;
  // Stores the checked state and notifies.
  void setReserveButtonChecked(int index, bool checked);
  // The user switched reserve button 0..2: stores the state, notifies and sends it to the
  // processor.
  void switchReserveButton(int index, bool checked);

  // Answers the processor's password request with the six-digit password as a number.
  void authenticate(std::uint32_t password);
  // Gives the processor a new connection password (1 to 6 digits, as a number).
  void changePassword(std::uint32_t password);
  // Resets the processor to its factory configuration, puts the factory defaults into every
  // mode and the working copy, and redraws every model.
  void factoryReset();

  // The Bluetooth slave switch.
  bool bluetoothSlave() const;
  // Stores the Bluetooth slave switch, notifies and sends it to the processor.
  void setBluetoothSlave(bool on);

  // A feature model joins the refresh at its place in the order (models call this when made).
  void joinRefresh(Observable& model, RefreshOrder order);
  // Notifies the device, then every joined model in the refresh order.
  void refresh();

 private:
  struct Member {
    RefreshOrder order;
    Observable* model;
  };

  void onConnectionTopic(int value);
  void onFrameLost(const MessageCenter::LostFrame& lost);
  bool rename(int kind, int index, const std::string& text);

  MessageCenter& _messages;
  BroadcastReceiver& _bus;
  DataCenter& _store;
  DeviceState& _deviceState;
  EditHooks& _editHooks;
  const Clock& _clock;
  Subscription _connectionTopic;
  bool _connected = false;
  bool _initialized = false;
  bool _descriptionLost = false;
  double _initProgress = 0.0;
  Observable _initProgressChanges;
  Observable _descriptionLosses;
  std::vector<Member> _refreshMembers;
};

}  // namespace orlivo

/*
 * Creates outgoing messages from a class name and a set of optional address values.
 * makeOutgoingMessage() finds the entry for the name and runs its maker, which fetches the values
 * it needs through an ArgumentCheck. The check records the first missing or out-of-range value in
 * the caller's error, and that error alone decides whether the message is returned. The same table
 * supplies the names that outgoingMessageNames() lists.
 */
#include "app/protocol/outgoing_catalogue.h"

#include <functional>

#include "app/platform/error_texts.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/equalizer_messages.h"
#include "app/protocol/import_message.h"
#include "app/protocol/output_messages.h"
#include "app/protocol/routing_messages.h"
#include "app/store/numbering.h"

namespace orlivo {

namespace {

// Reads the named value of an address, checking presence and range.
class ArgumentCheck {
 public:
  ArgumentCheck(const MessageAddress& a, Error& error) : _a(a), _error(error) {}

  // Returns the value if it lies in lo..hi, both included. After the first error each further call
  // returns 0 and leaves the error alone, so makers need no checks of their own: a flag of 2 is
  // reported with "--flag", 0 and 1, whatever is read next.
  int need(const std::optional<int>& value, const char* option, int lo, int hi) {
    if (!ok()) {
      return 0;
    }
    if (!value) {
      _error = makeError(ErrorCode::kMissingArgument, {option});
      return 0;
    }
    if (*value < lo || *value > hi) {
      _error = makeError(ErrorCode::kArgumentOutOfRange,
                         {option, std::to_string(lo), std::to_string(hi)});
      return 0;
    }
    return *value;
  }
  int channel() { return need(_a.channel, "--channel", 0, kOutputCount - 1); }
  int band() { return need(_a.band, "--band", 0, kBandCount - 1); }
  int group() { return need(_a.group, "--group", 0, kRouteGroupCount - 1); }
  // The upper limit depends on the group, so the group has to be fetched first. If that failed,
  // group is 0, which is still a valid group number for the lookup.
  int input(int group) { return need(_a.input, "--input", 0, inputCountOfGroup(group) - 1); }
  int output() { return need(_a.output, "--output", 0, kOutputCount - 1); }
  int slot() { return need(_a.slot, "--slot", 0, kModeCount - 1); }
  int kind() { return need(_a.kind, "--kind", 0, 1); }
  int index() { return need(_a.index, "--index", 0, kOutputCount - 1); }
  int flag() { return need(_a.flag, "--flag", 0, 1); }
  int slice() { return need(_a.slice, "--slice", 0, ImportMessage::kSliceCount - 1); }
  // Passed on without a presence or range check.
  int protocolVersion() const { return _a.protocolVersion; }
  // Only presence is checked, as any 32-bit value is accepted; the 0 returned for a missing
  // password goes into a message that is then thrown away.
  std::uint32_t password() {
    if (ok() && !_a.password) {
      _error = makeError(ErrorCode::kMissingArgument, {"--password"});
    }
    return _a.password.value_or(0);
  }
  bool ok() const { return _error.code == ErrorCode::kNone; }

 private:
  const MessageAddress& _a;
  // Refers to the caller's error, which must be cleared before the first fetch because ok() reads
  // it.
  Error& _error;
};

using Maker = std::function<std::unique_ptr<Message>(ArgumentCheck&)>;

struct Entry {
  const char* name;
  Maker make;
};

// Returns the base pointer, so that the makers in the table all have the same result type.
template <class T, class... Args>
std::unique_ptr<Message> make(Args... args) {
  return std::make_unique<T>(args...);
}

const std::vector<Entry>& catalogue() {
  // Built once, on first use. The order here is the order in which outgoingMessageNames() lists
  // the names.
  static const std::vector<Entry> entries = {
      {"EffectMessage", [](ArgumentCheck&) { return make<EffectMessage>(); }},
      {"MuteMessage", [](ArgumentCheck& c) { return make<MuteMessage>(c.channel()); }},
      {"SourceMessage", [](ArgumentCheck&) { return make<SourceMessage>(); }},
      {"MasterVolumeMessage", [](ArgumentCheck&) { return make<MasterVolumeMessage>(); }},
      {"MixMessage",
       [](ArgumentCheck& c) {
         // Fetched into locals because C++ leaves the evaluation order of function arguments open:
         // the input's range needs the group, and the first error reported must not depend on the
         // compiler.
         int g = c.group();
         int i = c.input(g);
         return make<MixMessage>(g, i, c.output());
       }},
      {"NoiseMessage", [](ArgumentCheck&) { return make<NoiseMessage>(); }},
      {"ResetMessage", [](ArgumentCheck&) { return make<ResetMessage>(); }},
      {"VolumeMessage", [](ArgumentCheck& c) { return make<VolumeMessage>(c.channel()); }},
      {"DelayMessage", [](ArgumentCheck& c) { return make<DelayMessage>(c.channel()); }},
      {"PhaseMessage", [](ArgumentCheck& c) { return make<PhaseMessage>(c.channel()); }},
      {"EqualizerGainMessage",
       [](ArgumentCheck& c) { return make<EqualizerGainMessage>(c.channel()); }},
      {"CrossOverMessage", [](ArgumentCheck& c) { return make<CrossOverMessage>(c.channel()); }},
      {"EqualizerQValueMessage",
       [](ArgumentCheck& c) { return make<EqualizerQValueMessage>(c.channel()); }},
      {"EqualizerFrequencyMessage",
       [](ArgumentCheck& c) { return make<EqualizerFrequencyMessage>(c.channel()); }},
      {"GainMessage",
       [](ArgumentCheck& c) {
         // Channel before band, so that with both missing the error names "--channel"; the other
         // two-value makers use a local for the same reason.
         int ch = c.channel();
         return make<GainMessage>(ch, c.band());
       }},
      {"QValueMessage",
       [](ArgumentCheck& c) {
         int ch = c.channel();
         return make<QValueMessage>(ch, c.band());
       }},
      {"FrequencyMessage",
       [](ArgumentCheck& c) {
         int ch = c.channel();
         return make<FrequencyMessage>(ch, c.band());
       }},
      {"AuthenticateMessage",
       [](ArgumentCheck& c) { return make<AuthenticateMessage>(c.password()); }},
      {"PasswordMessage", [](ArgumentCheck& c) { return make<PasswordMessage>(c.password()); }},
      {"FrequencyMixMessage", [](ArgumentCheck&) { return make<FrequencyMixMessage>(); }},
      {"SaveMessage", [](ArgumentCheck& c) { return make<SaveMessage>(c.slot()); }},
      {"RenameMessage",
       [](ArgumentCheck& c) {
         // The index is checked against the output count for either kind.
         int k = c.kind();
         return make<RenameMessage>(k, c.index());
       }},
      {"BluetoothSlaveMessage", [](ArgumentCheck&) { return make<BluetoothSlaveMessage>(); }},
      {"InitMessage", [](ArgumentCheck&) { return make<InitMessage>(); }},
      {"MixMaskMessage", [](ArgumentCheck&) { return make<MixMaskMessage>(); }},
      {"Reserve1Message", [](ArgumentCheck& c) { return make<Reserve1Message>(c.flag() != 0); }},
      {"Reserve2Message", [](ArgumentCheck& c) { return make<Reserve2Message>(c.flag() != 0); }},
      {"Reserve3Message", [](ArgumentCheck& c) { return make<Reserve3Message>(c.flag() != 0); }},
      {"AckMessage", [](ArgumentCheck& c) { return make<AckMessage>(c.flag()); }},
  };
  return entries;
}

}  // namespace

std::unique_ptr<Message> makeOutgoingMessage(const std::string& name, const MessageAddress& address,
                                             Error& error) {
  // A leftover error from an earlier call would make every fetch return 0 and the result null.
  error = Error{};
  // The one outgoing v2 message; kept out of the v1 list that callers iterate.
  static const Entry kImport = {"ImportMessage", [](ArgumentCheck& c) {
                                  return make<ImportMessage>(c.slice(), c.protocolVersion());
                                }};
  const Entry* found = name == kImport.name ? &kImport : nullptr;
  for (const Entry& entry : catalogue()) {
    if (name == entry.name) {
      found = &entry;
    }
  }
  if (found == nullptr) {
    error = makeError(ErrorCode::kUnknownMessage, {name});
    return nullptr;
  }
  // Writes straight into error, so a failed fetch inside the maker is visible to the caller
  // without further copying.
  ArgumentCheck check(address, error);
  std::unique_ptr<Message> message = found->make(check);
  // After a failed fetch the maker has still built a message, with 0 in place of the bad value; it
  // must not get out.
  return check.ok() ? std::move(message) : nullptr;
}

// Same lookup with the error as English text; the text is emptied on success, so an old one does
// not linger.
std::unique_ptr<Message> makeOutgoingMessage(const std::string& name, const MessageAddress& address,
                                             std::string& error) {
  Error why;
  std::unique_ptr<Message> message = makeOutgoingMessage(name, address, why);
  error = message ? std::string() : errorText(why, Language::kEnglish);
  return message;
}

// ImportMessage is absent here although makeOutgoingMessage() accepts it, since it is not in the
// table.
std::vector<std::string> outgoingMessageNames() {
  std::vector<std::string> names;
  for (const Entry& entry : catalogue()) {
    names.emplace_back(entry.name);
  }
  return names;
}

// Fills each value the makers in the table fetch, so one address can serve for the whole list. The
// numbers have to stay within the ranges in ArgumentCheck; input 1, for instance, is checked
// against the input count of group 3. A maker that needs a new value needs it set here too.
MessageAddress addressForEveryMessage() {
  MessageAddress address;
  address.channel = 3;
  address.band = 12;
  address.group = 3;
  address.input = 1;
  address.output = 4;
  address.slot = 2;
  address.kind = 1;
  address.index = 5;
  address.flag = 1;
  address.password = 654321;
  return address;
}

}  // namespace orlivo

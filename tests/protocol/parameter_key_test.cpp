/*
 * Pins down which frames have a parameter key and what that key depends on. The tests build frames
 * in the MessageCenter's scope, most of them by message name and address, and pass them to
 * parameterKeyOf, whose empty optional means no key. One test sorts the whole catalogue by this,
 * one compares keys while the store and the address change, and one feeds in bytes that are no
 * complete application frame.
 */
#include "app/protocol/parameter_key.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/protocol/import_message.h"
#include "app/protocol/message.h"
#include "app/protocol/message_center.h"
#include "app/protocol/outgoing_catalogue.h"
#include "app/store/data_center.h"
#include "tests/support/core_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class ParameterKeyTest : public testkit::CoreTest {
 protected:
  // An unknown name records a failure and yields empty bytes, so the loops go on to their next
  // message. EXPECT is needed here because gtest's ASSERT macros work only in functions returning
  // void.
  Bytes frameOf(const std::string& name, const MessageAddress& address) {
    std::string error;
    std::unique_ptr<Message> message = makeOutgoingMessage(name, address, error);
    EXPECT_NE(message, nullptr) << name << ": " << error;
    return message ? message->build(the<MessageCenter>().scope()) : Bytes{};
  }
};

// Frames whose every copy must reach the processor, in order.
const std::set<std::string> kMustArrive = {"EffectMessage",   "ResetMessage", "AuthenticateMessage",
                                           "PasswordMessage", "SaveMessage",  "InitMessage",
                                           "MixMaskMessage",  "AckMessage"};

TEST_F(ParameterKeyTest, EveryOutgoingMessageIsEitherAParameterOrMustArrive) {
  const MessageAddress address = addressForEveryMessage();
  for (const std::string& name : outgoingMessageNames()) {
    std::optional<Bytes> key = parameterKeyOf(frameOf(name, address));
    // Comparing the two booleans checks both directions: GainMessage is not in the set and must
    // have a key, AckMessage is in it and must have none. A catalogue entry with neither property
    // fails under its name.
    EXPECT_EQ(key.has_value(), kMustArrive.count(name) == 0) << name;
  }
  for (int slice = 0; slice < ImportMessage::kSliceCount; ++slice) {
    EXPECT_FALSE(parameterKeyOf(ImportMessage(slice, the<DeviceState>().protocolVersion)
                                    .build(the<MessageCenter>().scope()))
                     .has_value())
        << slice;
  }
}

TEST_F(ParameterKeyTest, KeyFollowsWhatTheMessageAddressesNotTheValue) {
  struct Case {
    const char* name;
    // The new value must differ from the one addressForEveryMessage gives, or both frames address
    // the same parameter and EXPECT_NE fails.
    void (*vary)(MessageAddress&);  // another parameter of the same message
  };
  // Each row changes a single address field, so the three MixMessage rows show separately that
  // output, input and group are part of the key.
  const Case cases[] = {
      {"GainMessage", [](MessageAddress& a) { a.band = 13; }},
      {"GainMessage", [](MessageAddress& a) { a.channel = 4; }},
      {"FrequencyMessage", [](MessageAddress& a) { a.band = 0; }},
      {"QValueMessage", [](MessageAddress& a) { a.channel = 15; }},
      {"EqualizerGainMessage", [](MessageAddress& a) { a.channel = 4; }},
      {"EqualizerFrequencyMessage", [](MessageAddress& a) { a.channel = 4; }},
      {"VolumeMessage", [](MessageAddress& a) { a.channel = 0; }},
      {"DelayMessage", [](MessageAddress& a) { a.channel = 0; }},
      {"MuteMessage", [](MessageAddress& a) { a.channel = 9; }},
      {"CrossOverMessage", [](MessageAddress& a) { a.channel = 9; }},
      {"MixMessage", [](MessageAddress& a) { a.output = 5; }},
      {"MixMessage", [](MessageAddress& a) { a.input = 0; }},
      {"MixMessage", [](MessageAddress& a) { a.group = 0; }},
      {"RenameMessage", [](MessageAddress& a) { a.kind = 0; }},
      {"RenameMessage", [](MessageAddress& a) { a.index = 6; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageAddress address = addressForEveryMessage();
    std::optional<Bytes> before = parameterKeyOf(frameOf(c.name, address));
    // A new value for the same parameter keeps the key.
    the<DataCenter>().activeMode = the<DataCenter>().modes[5];
    the<DataCenter>().activeMode.eqBands[3][12].gain = 1234;
    the<DataCenter>().activeMode.delays[3] = 77;
    EXPECT_EQ(parameterKeyOf(frameOf(c.name, address)), before);
    c.vary(address);
    // The store stays as it was for the previous frame, so only the address can change the key.
    // Two empty optionals compare equal, so a message without any key fails here too.
    EXPECT_NE(parameterKeyOf(frameOf(c.name, address)), before);
  }
}

TEST_F(ParameterKeyTest, ForeignOrBrokenBytesHaveNoKey) {
  // The first two rows hold zero and two bytes, so the size has to be checked before any later
  // byte is read.
  const Bytes cases[] = {{},
                         {kAppStartByte, 0xE0},
                         {kAppStartByte, 0xE0, 0x04, 0x00, 0x05},     // shorter than it says
                         {kAppStartByte, 0xE0, 0x01, 0x00, 0x00},     // too short to address
                         {kDeviceStartByte, 0x03, 0x01, 0x02, 0x02},  // the processor's frame
                         {kV2StartByte, 0x00, 0x03, 0xFD, 0x02, 0x00, 0x02}};
  for (const Bytes& bytes : cases) {
    EXPECT_FALSE(parameterKeyOf(bytes).has_value()) << toHex(bytes);
  }
}

}  // namespace
}  // namespace orlivo

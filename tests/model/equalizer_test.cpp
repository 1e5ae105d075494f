/*
 * Checks how equalizer edits are stored and how they become messages. A setter rounds the value
 * into the stored units of the active mode at once and, unless told not to send, starts a 100 ms
 * timer for that quantity, output and band. When the timer fires, the current value goes out in
 * the form the protocol version asks for. linkedSend and resetGains use no timer and send
 * whole-channel messages directly. The tests therefore advance the scheduler before they count
 * coalesced frames.
 */
#include "app/model/equalizer.h"

#include <string>
#include <vector>

#include "app/model/effect.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "tests/model/model_fixture.h"
#include "tests/support/the.h"

namespace orlivo {
namespace {

class EqualizerTest : public testkit::ModelTest {
 protected:
  Equalizer& eq = the<Equalizer>();
  DataCenter& store = the<DataCenter>();
  DeviceState& device = the<DeviceState>();

  // Returns a reference into the active mode, so a test can prepare or change a band without the
  // messages and notifications a setter would cause.
  EqualizerModel& band(int output, int b) { return store.activeMode.eqBands[output][b]; }
};

TEST_F(EqualizerTest, TenGainEditsWithin50MsSendOneMessageWithTheLastValue) {
  // Ten edits of 5 ms take 50 ms, so the next 49 ms end at 99 ms, just before the message is due.
  for (int i = 0; i < 10; ++i) {
    eq.setGain({3}, 12, -2.0 + 0.5 * i);
    scheduler.advance(5);
  }
  // Last value 2.5 dB = 250 = 0x00FA; first edit at 0 ms.
  scheduler.advance(49);
  EXPECT_TRUE(sentHex().empty());
  // Reaches 100 ms after the first edit; the later edits changed the value but did not move the
  // timer.
  scheduler.advance(1);
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0xE0, "03 0c 00 fa")});
  scheduler.advance(1000);
  EXPECT_EQ(sentCount(), 1u);
}

TEST_F(EqualizerTest, TwoBandsEditedTogetherSendOneMessageEach) {
  eq.setGain({3}, 12, 1.0);
  scheduler.advance(30);
  eq.setGain({3}, 13, -1.0);
  // The second edit of band 12 keeps the timer started at 0 ms, so 2.0 dB (00 c8) goes out at 100
  // ms. Band 13 has its own timer and follows at 130 ms.
  eq.setGain({3}, 12, 2.0);
  scheduler.advance(70);
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0xE0, "03 0c 00 c8")});
  scheduler.advance(30);
  EXPECT_EQ(sentHex(), (std::vector<std::string>{appFrame(0xE0, "03 0c 00 c8"),
                                                 appFrame(0xE0, "03 0d ff 9c")}));
}

TEST_F(EqualizerTest, OneEditOnTwoOutputsSendsForEachOutput) {
  eq.setGain({4, 5}, 0, -6.0);
  scheduler.advance(100);
  // -6 dB is -600 hundredths, sent as the 16-bit two's complement fd a8. Each output gets its own
  // frame.
  EXPECT_EQ(sentHex(), (std::vector<std::string>{appFrame(0xE0, "04 00 fd a8"),
                                                 appFrame(0xE0, "05 00 fd a8")}));
}

TEST_F(EqualizerTest, GainWithoutSendChangesAndNotifiesButNeverSends) {
  testkit::NotifyCounter notified(eq);
  eq.setGain({2, 3}, 4, 3.0, /*send=*/false);
  scheduler.advance(1000);
  EXPECT_EQ(band(2, 4).gain, 300);
  EXPECT_EQ(band(3, 4).gain, 300);
  EXPECT_EQ(band(3, 4).active, 1);
  // One call notifies once, however many outputs it edits.
  EXPECT_EQ(notified.count, 1);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  EXPECT_TRUE(sentHex().empty());
}

TEST_F(EqualizerTest, BandLimitKeepsExtraBandsOutOfUse) {
  store.eqValidNumbers[0] = 2;
  band(0, 0).active = 1;
  band(0, 1).active = 1;

  // Both places of the limit are taken by bands 0 and 1, so the gain is kept but the band is not
  // put in use.
  eq.setGain({0}, 5, 3.0);
  EXPECT_EQ(band(0, 5).gain, 300);
  EXPECT_EQ(band(0, 5).active, 0);

  eq.setGain({0}, 1, 1.5);  // an active band stays active at the limit
  EXPECT_EQ(band(0, 1).active, 1);

  // A gain of 0 takes band 0 out of use and so frees one of the two places.
  eq.setGain({0}, 0, 0.0);
  EXPECT_EQ(band(0, 0).active, 0);
  EXPECT_TRUE(log.capturedContains("判断: gain == 0"));

  // Band 1 alone is in use now, so this edit of band 5 finds a free place.
  eq.setGain({0}, 5, 3.5);
  EXPECT_EQ(band(0, 5).active, 1);
  EXPECT_EQ(band(0, 5).gain, 350);
}

TEST_F(EqualizerTest, LimitIsPerOutput) {
  // A limit of 0 keeps every band of output 0 out of use, while output 1 still has its own limit.
  store.eqValidNumbers[0] = 0;
  eq.setGain({0, 1}, 9, 1.0);
  EXPECT_EQ(band(0, 9).active, 0);
  EXPECT_EQ(band(1, 9).active, 1);
}

// Shared by the gain and the Q tests: stored is in hundredths of a dB for gain and in tenths for
// Q.
struct RoundingCase {
  double entered;
  int stored;
};

class EqualizerGainRounding : public EqualizerTest,
                              public ::testing::WithParamInterface<RoundingCase> {};

TEST_P(EqualizerGainRounding, StoresHundredthsHalvesAwayFromZero) {
  eq.setGain({0}, 3, GetParam().entered);
  EXPECT_EQ(band(0, 3).gain, GetParam().stored);
}

// 1.005 has no exact binary form, and 1.005 x 100 comes out just under 100.5. Plain multiplying
// and rounding would store 100, but the decimal value entered calls for 101.
INSTANTIATE_TEST_SUITE_P(Cases, EqualizerGainRounding,
                         ::testing::Values(RoundingCase{0.125, 13}, RoundingCase{-0.125, -13},
                                           RoundingCase{0.124, 12}, RoundingCase{4.1, 410},
                                           RoundingCase{1.005, 101}, RoundingCase{-12.0, -1200},
                                           RoundingCase{0.004, 0}));

class EqualizerQRounding : public EqualizerTest,
                           public ::testing::WithParamInterface<RoundingCase> {};

TEST_P(EqualizerQRounding, StoresTenthsHalvesAwayFromZero) {
  eq.setQValue({0}, 3, GetParam().entered);
  EXPECT_EQ(band(0, 3).qValue, GetParam().stored);
}

// 0.75 is 7.5 tenths and becomes 8, 0.35 is 3.5 tenths and becomes 4, while 0.74 falls to 7.
INSTANTIATE_TEST_SUITE_P(Cases, EqualizerQRounding,
                         ::testing::Values(RoundingCase{0.75, 8}, RoundingCase{1.25, 13},
                                           RoundingCase{0.74, 7}, RoundingCase{7.0, 70},
                                           RoundingCase{0.35, 4}));

TEST_F(EqualizerTest, GainOfZeroSwitchesTheBandOffAndIsStillSent) {
  eq.setGain({1}, 2, 2.0);
  scheduler.advance(100);
  // The processor still plays 2.0 dB, so the zero has to be sent although the band is now out of
  // use.
  eq.setGain({1}, 2, 0.0);
  EXPECT_EQ(band(1, 2).active, 0);
  scheduler.advance(100);
  EXPECT_EQ(sentHex().back(), appFrame(0xE0, "01 02 00 00"));
}

// One edit of band 7 on output 2, per quantity and protocol version.
struct MessageChoiceCase {
  const char* name;
  int protocolVersion;
  void (*edit)(Equalizer&);
  // Version 1 codes hold the output in the low digit, e.g. 0x42 for the gains of output 2. From
  // version 2 on the output is the first payload byte.
  int code;
  // A whole channel is 36 bands x 2 bytes + 5 = 77 for gain and frequency, and 36 + 5 = 41 for Q.
  // A single band is output, band and value: 4 bytes, or 3 for Q.
  int length;
};

class EqualizerMessageChoice : public EqualizerTest,
                               public ::testing::WithParamInterface<MessageChoiceCase> {};

TEST_P(EqualizerMessageChoice, FollowsProtocolVersion) {
  device.protocolVersion = GetParam().protocolVersion;
  GetParam().edit(eq);
  scheduler.advance(100);
  ASSERT_EQ(sentCount(), 1u);
  EXPECT_EQ(codeOf(0), GetParam().code);
  EXPECT_EQ(payloadOf(0).size(), static_cast<std::size_t>(GetParam().length));
}

void editGain(Equalizer& eq) { eq.setGain({2}, 7, 1.0); }
void editFrequency(Equalizer& eq) { eq.setFrequency({2}, 7, 90); }
void editQ(Equalizer& eq) { eq.setQValue({2}, 7, 2.0); }

INSTANTIATE_TEST_SUITE_P(
    Cases, EqualizerMessageChoice,
    ::testing::Values(MessageChoiceCase{"GainV1", 1, editGain, 0x42, 77},
                      MessageChoiceCase{"GainV2", 2, editGain, 0xE0, 4},
                      MessageChoiceCase{"GainV3", 3, editGain, 0xE0, 4},
                      MessageChoiceCase{"FrequencyV1", 1, editFrequency, 0x82, 77},
                      MessageChoiceCase{"FrequencyV2", 2, editFrequency, 0xE2, 4},
                      MessageChoiceCase{"QV1", 1, editQ, 0x72, 41},
                      MessageChoiceCase{"QV2", 2, editQ, 0xE1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EqualizerTest, WholeChannelGainCarriesEveryBandAndTheMask) {
  device.protocolVersion = 1;
  eq.setGain({2}, 35, -1.5);
  eq.setGain({2}, 0, 2.0);
  scheduler.advance(100);
  // Two keys, so two whole-channel messages, each with both current gains.
  ASSERT_EQ(sentCount(), 2u);
  for (std::size_t n = 0; n < 2; ++n) {
    Bytes gains = payloadOf(n);
    EXPECT_EQ(codeOf(n), 0x42);
    EXPECT_EQ(signedWordAt(gains, 0), 200);
    EXPECT_EQ(signedWordAt(gains, 2 * 35), -150);
    // The last five bytes are the mask of bands in use, highest byte first: bit 35 is 08 in the
    // first byte and bit 0 is 01 in the last.
    EXPECT_EQ(toHex(Bytes(gains.end() - 5, gains.end())), "0800000001");
  }
}

TEST_F(EqualizerTest, ProtocolVersionIsReadWhenTheTimerFires) {
  device.protocolVersion = 2;
  eq.setGain({0}, 7, 1.0);
  // The edit was made under version 2, but the message is chosen when it is sent, so 0x40, the
  // gains of output 0, goes out.
  device.protocolVersion = 1;
  scheduler.advance(100);
  ASSERT_EQ(sentCount(), 1u);
  EXPECT_EQ(codeOf(0), 0x40);
}

TEST_F(EqualizerTest, AModeSwitchSendsThePendingEditOfTheModeItLeavesFirst) {
  // The mode switched to holds another gain for the same band. A pending edit read after the
  // switch would send -450 instead of 200.
  store.modes[2].eqBands[0][3].gain = -450;
  eq.setGain({0}, 3, 2.0);
  scheduler.advance(50);
  the<Effect>().set(2);  // the waiting edit, then the mode selection, at once
  EXPECT_EQ(sentHex(),
            (std::vector<std::string>{appFrame(0xE0, "00 03 00 c8"), appFrame(0x01, "02")}));
  scheduler.advance(1000);
  EXPECT_EQ(sentCount(), 2u) << "nothing waits any more";
  // The edit must also be kept in the mode being left, not just in the active copy.
  EXPECT_EQ(store.modes[0].eqBands[0][3].gain, 200);
}

TEST_F(EqualizerTest, FrequencyBurstSendsTheLastFrequency) {
  for (int hz : {100, 120, 140, 1000}) {
    eq.setFrequency({9}, 20, hz);
    scheduler.advance(10);
  }
  // Four edits 10 ms apart plus 60 ms reach 100 ms after the first; 03 e8 is 1000 Hz.
  scheduler.advance(60);
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0xE2, "09 14 03 e8")});
  EXPECT_EQ(eq.frequencyHz(9, 20), 1000);
}

TEST_F(EqualizerTest, FrequencyWithoutSendNeverSends) {
  eq.setFrequency({9}, 20, 300, /*send=*/false);
  scheduler.advance(1000);
  EXPECT_EQ(eq.frequencyHz(9, 20), 300);
  EXPECT_TRUE(sentHex().empty());
}

TEST_F(EqualizerTest, QBurstSendsTheLastQ) {
  eq.setQValue({1}, 4, 1.0);
  eq.setQValue({1}, 4, 4.35);
  scheduler.advance(100);
  EXPECT_EQ(sentHex(), std::vector<std::string>{appFrame(0xE1, "01 04 2c")});
  // 4.35 is 43.5 tenths, stored as 44 (0x2c), so it reads back as 4.4 and not as entered.
  EXPECT_DOUBLE_EQ(eq.qValue(1, 4), 4.4);
}

TEST_F(EqualizerTest, ReadsConvertStoredUnits) {
  // The fields are in-use flag, gain in hundredths of a dB, frequency in Hz and Q in tenths.
  band(6, 10) = EqualizerModel{1, -325, 1234, 15};
  eq.setCurrentChannel(6);
  EXPECT_DOUBLE_EQ(eq.gainDb(6, 10), -3.25);
  EXPECT_EQ(eq.frequencyHz(6, 10), 1234);
  EXPECT_DOUBLE_EQ(eq.qValue(6, 10), 1.5);
  EXPECT_DOUBLE_EQ(the<Equalizer>().currentGainDb(10), -3.25);
  EXPECT_EQ(the<Equalizer>().currentFrequencyHz(10), 1234);
  EXPECT_DOUBLE_EQ(the<Equalizer>().currentQValue(10), 1.5);
}

TEST_F(EqualizerTest, DiagnosticLinesOfAGainEdit) {
  store.eqValidNumbers.fill(36);
  // One differing entry at index 1 shows that the logged limits are listed in output order.
  store.eqValidNumbers[1] = 20;
  eq.setGain({3, 2}, 12, -0.5);
  EXPECT_TRUE(log.capturedContains("有效: [36, 20, 36,"));
  EXPECT_TRUE(log.capturedContains("Gain: [3, 2] 12 Gain:-50"));
  eq.setFrequency({3}, 12, 440);
  EXPECT_TRUE(log.capturedContains("[3] 12 Frequency:440"));
  // The Q line shows the value as entered, 0.75, whereas the gain line shows the stored -50.
  eq.setQValue({3}, 12, 0.75);
  EXPECT_TRUE(log.capturedContains("[3] 12 0.75"));
}

TEST_F(EqualizerTest, BandsMissingOnA31BandProcessorAreDisabled) {
  for (int b = 0; b < kBandCount; ++b) {
    EXPECT_TRUE(eq.enabled(b)) << "band " << b << " with 36 bands";
  }
  store.eqBandCount = 31;
  std::vector<int> disabled;
  for (int b = 0; b < kBandCount; ++b) {
    if (!the<Equalizer>().enabled(b)) {
      disabled.push_back(b);
    }
  }
  EXPECT_EQ(disabled, (std::vector<int>{1, 8, 15, 29, 30}));
  // The same band 8 is enabled with a count of 30, so the gaps do not simply apply to every count
  // below 36.
  store.eqBandCount = 30;
  EXPECT_TRUE(eq.enabled(8));
}

// --- linkedSend ---

TEST_F(EqualizerTest, LinkedSendDoesNothingWhenLinkingIsOff) {
  eq.setCurrentChannel(6);
  // Written directly rather than through a setter, so any frame seen later could come from
  // linkedSend alone.
  band(6, 3).gain = 500;
  band(6, 3).active = 1;
  eq.linkedSend();
  EXPECT_EQ(band(7, 3).gain, 0);
  EXPECT_TRUE(sentHex().empty());
}

TEST_F(EqualizerTest, LinkedSendCopiesOntoThePartnerAndSendsOnlyWhatDiffered) {
  testkit::NotifyCounter notified(eq);
  eq.setLinked(true);
  eq.setCurrentChannel(6);
  band(6, 3).gain = 500;
  band(6, 3).active = 1;
  // Gain and Q differ from output 7 but frequency does not, so two messages are expected and no
  // frequency message.
  band(6, 35).qValue = 33;
  eq.linkedSend();
  EXPECT_EQ(store.activeMode.eqBands[7], store.activeMode.eqBands[6]);
  ASSERT_EQ(sentCount(), 2u);
  EXPECT_EQ(codeOf(0), 0x47);  // gains of output 7
  EXPECT_EQ(codeOf(1), 0x77);  // Q values of output 7
  Bytes gains = payloadOf(0);
  EXPECT_EQ(signedWordAt(gains, 2 * 3), 500);
  // Band mask: bit 3 set, most significant byte first.
  EXPECT_EQ(toHex(Bytes(gains.end() - 5, gains.end())), "0000000008");
  EXPECT_EQ(payloadOf(1).at(35), 33);
  // The copy onto the partner does not notify listeners.
  EXPECT_EQ(notified.count, 0);

  eq.linkedSend();  // output 7 already equal
  EXPECT_EQ(sentCount(), 2u);
}

TEST_F(EqualizerTest, LinkedSendCopiesFromAnOddOutputToItsEvenPartner) {
  // Either this flag or the page toggle is enough to make linking active.
  device.channelsLinked = true;  // forced by the processor, page toggle off
  eq.setCurrentChannel(11);
  band(11, 0).frequency = 22;
  eq.linkedSend();
  EXPECT_EQ(band(10, 0).frequency, 22);
  ASSERT_EQ(sentCount(), 1u);
  // 0x80 plus output 10 gives 0x8A, the whole-channel frequency message of the partner.
  EXPECT_EQ(codeOf(0), 0x8A);
}

TEST_F(EqualizerTest, EditedChannelsAddThePartnerWhenLinked) {
  eq.setCurrentChannel(5);
  EXPECT_EQ(eq.editedChannels(), OutputList{5});
  eq.setLinked(true);
  // The current output comes first and its partner second, also when the current one is the odd
  // one.
  EXPECT_EQ(eq.editedChannels(), (OutputList{5, 4}));
  eq.setLinked(false);
  device.channelsLinked = true;
  EXPECT_TRUE(eq.linkActive());
  EXPECT_EQ(eq.editedChannels(), (OutputList{5, 4}));
}

TEST_F(EqualizerTest, LinkedSendUsesWholeChannelMessagesWhateverTheVersion) {
  device.protocolVersion = 2;
  eq.setLinked(true);
  eq.setCurrentChannel(0);
  band(0, 1).active = 1;  // only the in-use flag differs: a gain message carries it
  eq.linkedSend();
  ASSERT_EQ(sentCount(), 1u);
  // Version 2 would send a single gain edit as 0xE0, but a linked copy uses 0x40 plus the output
  // whatever the version.
  EXPECT_EQ(codeOf(0), 0x41);
}

TEST_F(EqualizerTest, ResetGainsClearsGainsAndUseOfEachOutputAndSendsItsGainsAtOnce) {
  // Output 6 is filled as well but not reset, to show that the reset keeps to the outputs it is
  // given.
  for (int output : {4, 5, 6}) {
    band(output, 3) = {1, 450, 1200, 14};
    band(output, 30) = {1, -900, 9000, 20};
  }
  testkit::NotifyCounter notified(eq);
  eq.resetGains({4, 5});
  EXPECT_EQ(notified.count, 1);
  ASSERT_EQ(sentCount(), 2u);  // at once, no timer
  EXPECT_EQ(codeOf(0), 0x44);
  EXPECT_EQ(codeOf(1), 0x45);
  for (int output : {4, 5}) {
    for (int b = 0; b < kBandCount; ++b) {
      EXPECT_EQ(band(output, b).gain, 0);
      EXPECT_EQ(band(output, b).active, 0);
    }
    // Frequency and Q survive the reset; just the gain and the in-use flag are cleared.
    EXPECT_EQ(band(output, 3).frequency, 1200);
    EXPECT_EQ(band(output, 30).qValue, 20);
  }
  EXPECT_EQ(band(6, 3).gain, 450);
  // Shows that the reset left no timer behind that would send the gains again.
  scheduler.advance(1000);
  EXPECT_EQ(sentCount(), 2u);
}

}  // namespace
}  // namespace orlivo
